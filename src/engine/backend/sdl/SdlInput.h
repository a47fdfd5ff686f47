// Turns SDL's keyboard, mouse and touch events into the engine's raw input events.
#pragma once

#include "engine/platform/Input.h"

#include <SDL_events.h>

#include <cstdint>
#include <map>

namespace engine {

KeyCode KeyFromSdl(SDL_Keycode key);

class SdlInputTranslator {
public:
    // Window coordinates (SDL's) times this gives output pixels (a high-dpi drawable is larger).
    void SetPixelScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void SetOutputSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Pushes what the event means to `input`; true when the event was an input event.
    bool Translate(const SDL_Event& event, Input& input);

private:
    int TouchId(SDL_FingerID finger, bool release);

    float scaleX_ = 1, scaleY_ = 1;
    int width_ = 1, height_ = 1;
    std::map<SDL_FingerID, int> touchIds_;
};

}  // namespace engine
