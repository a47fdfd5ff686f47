// The back key as the screens see it: pressed this frame, and not already used by a dialog.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Input.h"

#include <cstdint>

// One per back-key navigator. Back closes the top dialog when there is one and only otherwise
// leaves the screen; a dialog that closed at once in this very frame (no hide clip) used the press
// too, so the frame its stack emptied counts as a dialog frame.
class BackKeyWatch {
public:
    // Subscribes to the scene's dialog controller, when there is one, for as long as `owner` lives.
    void Attach(engine::Component& owner);
    // Whether `key` went down this frame while no dialog was current.
    bool PressedForScreen(engine::Component& owner, engine::KeyCode key);

private:
    std::int64_t dialogsClosedFrame_ = -1;
    bool attached_ = false;
};
