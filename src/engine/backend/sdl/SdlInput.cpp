// SDL key codes and pointer events in the engine's terms.
#include "engine/backend/sdl/SdlInput.h"

#include <SDL_mouse.h>
#include <SDL_version.h>

namespace engine {
namespace {

// Translates one SDL event at a time into pointer, key, text or scroll pushes on the input. Mouse
// positions are multiplied by the pixel scale and finger positions by the output size, so both
// setters must have run before positions come out in output pixels. The mouse is always pointer 0,
// while fingers get ids from 100 up, so the two never collide. touchIds_ carries a finger's id
// from its first event to its release.
constexpr int kFirstTouchId = 100;

// Gives -1 for side buttons, which Translate then consumes without pushing anything.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

KeyCode KeyFromSdl(SDL_Keycode key) {
    // The offset from SDLK_a is added to KeyCode::A, so 'c' becomes A + 2; this relies on the
    // KeyCode letters being consecutive, as the next case does on the digits.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the Android back key arrives as Escape
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return KeyCode::Minus;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KeyCode::Control;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::Shift;
        default: return KeyCode::None;
    }
}

int SdlInputTranslator::TouchId(SDL_FingerID finger, bool release) {
    auto it = touchIds_.find(finger);
    int id = 0;
    if (it != touchIds_.end()) {
        id = it->second;
    } else {
        // The smallest id not in use, so ids stay small and stable while a finger is down.
        id = kFirstTouchId;
        // The map is ordered by finger, not by id, so a raised id may match an entry already
        // passed and the scan repeats until a pass finds no match. With ids 101 and 100 in map
        // order, the first pass ends at 101, the second at 102, and the third confirms 102.
        for (bool taken = true; taken;) {
            taken = false;
            for (const auto& [f, used] : touchIds_)
                if (used == id) {
                    ++id;
                    taken = true;
                }
        }
        touchIds_.emplace(finger, id);
    }
    // The entry goes but the id is still returned, so the Up event carries the same id as its
    // Down.
    if (release) touchIds_.erase(finger);
    return id;
}

bool SdlInputTranslator::Translate(const SDL_Event& e, Input& input) {
    using Kind = RawPointerEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; SDL's mouse copies of them would double every tap.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = MouseButton(e.button.button);
            if (button < 0) return true;
            input.PushPointer({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                               {e.button.x * scaleX_, e.button.y * scaleY_}, button, 0});
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.PushPointer({Kind::Move, {e.motion.x * scaleX_, e.motion.y * scaleY_}, 0, 0});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down : e.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
            const int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
            input.PushPointer({kind, {e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)},
                               0, id});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) return true;
            const KeyCode key = KeyFromSdl(e.key.keysym.sym);
            // SDL's modifier state of the moment the key went down, which a chord needs even when the
            // modifier is let go before the frame that reads the key.
            const KeyModifiers held{(e.key.keysym.mod & KMOD_CTRL) != 0, (e.key.keysym.mod & KMOD_SHIFT) != 0};
            if (key != KeyCode::None) input.PushKey(key, e.type == SDL_KEYDOWN, held);
            return true;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            // Where the pointer is as the wheel turns: the view under it scrolls, even when the pointer
            // came there without a move the game saw (the window raised under it).
            input.PushPointer({Kind::Move, {static_cast<float>(e.wheel.mouseX) * scaleX_, static_cast<float>(e.wheel.mouseY) * scaleY_}, 0, 0});
#endif
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input.PushScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return true;
        }
        case SDL_WINDOWEVENT:
            // The pointer left the window: no control stays under it (its hover look goes). Not during
            // a drag, which goes on outside; others see the event too.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE && SDL_GetMouseState(nullptr, nullptr) == 0)
                input.PushPointer({Kind::Move, {-1, -1}, 0, 0});
            return false;
        default: return false;
    }
}

}  // namespace engine
