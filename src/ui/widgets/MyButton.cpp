// Click binding of the generic buttons and the two-picture toggle button.
#include "ui/widgets/MyButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "ui/audio/Sound.h"

// Routes a button's click to the virtual OnButtonClick, so a subclass changes the reaction without
// binding again. TButton keeps a flag there and mirrors it in its picture.
void MyButton::Start() {
    if (!button) button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::ErrorF("{} has no button to bind", gameObject()->Path());
        return;
    }
    button->onClick.Add(this, [this] { OnButtonClick(); });
}

void MyButton::OnButtonClick() {
    Sound::PlayButtonClick();
}

void TButton::SetIsOn(bool value) {
    isOn = value;
    Redraw();
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    // Flipped before a subclass's override goes on, so the sound and music switches store the new
    // value.
    isOn = !isOn;
    Redraw();
}

void TButton::Redraw() {
    if (auto* image = GetComponent<engine::Image>()) image->SetSprite(isOn ? on : off);
}
