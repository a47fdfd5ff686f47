// The yes/no dialog's answers.
#include "screens/dialog/YesNoDialog.h"

#include "screens/audio/Sound.h"

// The answer's action, if set, runs first, while the dialog has not yet been told to close.
void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    Sound::PlayButtonClick();
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Sound::PlayButtonClick();
    Close();
}
