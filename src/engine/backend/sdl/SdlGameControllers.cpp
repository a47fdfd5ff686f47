// Controller hot-plugging and the button-to-key table.
#include "engine/backend/sdl/SdlGameControllers.h"

#include "engine/platform/Log.h"

#include <SDL.h>

namespace engine {

// Opens controllers as SDL announces them and feeds their buttons to the input as key presses and
// releases. An added event puts the opened handle in open_ under its instance id, and the removed
// event looks it up by that id to close it. Button events don't consult open_: they go through
// this table, where a button without a case gives KeyCode::None and pushes nothing.
KeyCode KeyFromControllerButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::Right;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::H;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::U;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::R;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Tab;
        default: return KeyCode::None;
    }
}

SdlGameControllers::SdlGameControllers() {
    // Without the subsystem the game still runs; controllers are only an extra way to play.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The failure is only logged; started_ stays false, so the destructor won't quit a subsystem
    // that was not started here.
    if (!started_) Log::InfoF("no game controller support: {}", SDL_GetError());
}

SdlGameControllers::~SdlGameControllers() {
    // Handles are closed while the subsystem still runs, so this loop must stay ahead of
    // SDL_QuitSubSystem.
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGameControllers::HandleEvent(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; removal and button events name the instance id.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (c == nullptr) return true;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // SDL counts opens of the same device, so the close on a duplicate id only takes back
            // this extra open and the stored handle stays valid.
            if (!open_.emplace(id, c).second) {
                SDL_GameControllerClose(c);  // already open: SDL reports controllers present at start-up again
                return true;
            }
            const char* name = SDL_GameControllerName(c);
            Log::InfoF("game controller connected: {}", name != nullptr ? name : "unnamed");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // An id that was never stored, for instance because opening failed, is passed over.
            if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = KeyFromControllerButton(e.cbutton.button);
            if (key != KeyCode::None) input.PushKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
