// The yes/no dialog's answers.
#include "ui/dialog/YesNoDialog.h"

#include "ui/audio/Sound.h"

void YesNoDialog::OnYesClick() {
    // An empty std::function throws when called, hence the test; the action runs before Close.
    if (onYesClick) onYesClick();
    Sound::PlayButtonClick();
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Sound::PlayButtonClick();
    Close();
}
