// The sound button shows the stored switch and flips it.
#include "ui/widgets/ButtonSoundToggle.h"

#include "ui/audio/Sound.h"

void ButtonSoundToggle::Start() {
    TButton::Start();
    SetIsOn(Sound::IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    // The click sounds before the switch changes: turning sound off is heard, turning it on is not.
    TButton::OnButtonClick();
    if (Sound* s = Sound::instance.get())
        s->SetEnabled(isOn);
    else
        Sound::StoreEnabled(isOn);
}
