// Game controllers (SDL's GameController) as keys: the d-pad is the arrow keys, A is Enter, B is Escape.
#pragma once

#include "engine/platform/Input.h"

#include <SDL_events.h>

#include <map>

typedef struct _SDL_GameController SDL_GameController;

namespace engine {

// The key a controller button stands for, or KeyCode::None. Besides the d-pad and A/B: X the hint,
// the shoulder buttons undo and redo, Back the next button (Tab), so nothing needs a keyboard.
KeyCode KeyFromControllerButton(int sdlButton);

class SdlGameControllers {
public:
    SdlGameControllers();
    ~SdlGameControllers();
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    // Opens controllers as they are plugged in and pushes their buttons as keys; true when the event
    // was a controller's.
    bool HandleEvent(const SDL_Event& event, Input& input);

private:
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace engine
