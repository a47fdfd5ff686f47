// The base of the generic buttons, and the on/off image button built on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

// Binds its button's click to OnButtonClick when it starts. Every override calls the base first, so
// every generic button plays the click before it acts.
class MyButton : public engine::Component {
public:
    // The button on the same object when not set.
    engine::Handle<engine::Button> button;

protected:
    void Start() override;
    virtual void OnButtonClick();
};

// A button that flips between two pictures on its own image (the sound and music switches).
class TButton : public MyButton {
public:
    engine::SpriteRef on;
    engine::SpriteRef off;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);

protected:
    // The click, then the flip and the redraw.
    void OnButtonClick() override;
    void Redraw();

    bool isOn = true;
};
