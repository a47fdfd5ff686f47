// The music button shows the stored switch and flips it.
#include "ui/widgets/ButtonMusicToggle.h"

#include "ui/audio/Music.h"

void ButtonMusicToggle::Start() {
    TButton::Start();
    SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (Music* m = Music::instance.get())
        m->SetEnabled(isOn, true);
    else
        Music::StoreEnabled(isOn);
}
