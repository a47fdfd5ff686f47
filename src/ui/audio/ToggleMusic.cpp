// The music toggle shows the stored switch and writes the player's changes.
#include "ui/audio/ToggleMusic.h"

#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"

void ToggleMusic::Start() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    engine::Toggle* t = toggle.get();
    if (t == nullptr) return;
    t->SetIsOnWithoutNotify(Music::IsEnabled());
    t->onValueChanged.Add(this, [](bool isOn) {
        Sound::PlayButtonClick();
        if (Music* m = Music::instance.get())
            m->SetEnabled(isOn, true);
        else
            Music::StoreEnabled(isOn);
    });
}
