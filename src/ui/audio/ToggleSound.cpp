// The sound toggle shows the stored switch and writes the player's changes.
#include "ui/audio/ToggleSound.h"

#include "ui/audio/Sound.h"

void ToggleSound::Start() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    engine::Toggle* t = toggle.get();
    if (t == nullptr) return;
    t->SetIsOnWithoutNotify(Sound::IsEnabled());
    t->onValueChanged.Add(this, [](bool isOn) {
        // Clicked before the switch changes: turning sound off is still heard, turning it on is not.
        Sound::PlayButtonClick();
        if (Sound* s = Sound::instance.get())
            s->SetEnabled(isOn);
        else
            Sound::StoreEnabled(isOn);
    });
}
