// The notice dialog's Ok button.
#include "ui/dialog/OkDialog.h"

#include "ui/audio/Sound.h"

void OkDialog::OnOkClick() {
    // The click is heard on both sides of the action, as the game has always done.
    Sound::PlayButtonClick();
    if (onOkClick) onOkClick();
    Sound::PlayButtonClick();
    Close();
}
