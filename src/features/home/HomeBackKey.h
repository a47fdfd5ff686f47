// The home screen's back key: the quit decision. On Android the ad module hands it to the host (which
// asks the player in its own way); where no such host answers, the game asks with its QuitGame
// dialog, whose own back key then quits, so back twice leaves the game.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "ui/scenes/BackKey.h"

class HomeBackKey : public engine::Component {
public:
    engine::KeyCode keyCode = engine::KeyCode::Escape;

    // Whether the Android host takes the quit decision (the ad module passes every back press to it).
    static bool HostDecidesQuit(engine::Engine& engine);

protected:
    void Start() override;
    void Update() override;

private:
    BackKeyWatch backKey_;
};
