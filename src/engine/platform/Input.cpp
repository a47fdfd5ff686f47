// Input state: queued backend events become this frame's state at the start of each frame.
#include "engine/platform/Input.h"

#include "engine/platform/Screen.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {
    // First in the input phase, so event routing registered later sees this frame's state.
    engine.AddPhaseHook(Phase::Input, [this] { BeginFrame(); });
}

void Input::PushPointer(const RawPointerEvent& e) {
    queuedPointer_.push_back(e);
    engine_.RequestFrame();
}

void Input::PushKey(KeyCode key, bool down) {
    queuedKeys_.emplace_back(key, down);
    engine_.RequestFrame();
}

void Input::PushText(const std::string& utf8) {
    queuedText_ += utf8;
    engine_.RequestFrame();
}

void Input::BeginFrame() {
    down_.clear();
    up_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    pointerEvents_.clear();
    text_.clear();
    for (auto [key, isDown] : queuedKeys_) {
        if (isDown) {
            if (held_.insert(key).second) down_.insert(key);
        } else if (held_.erase(key) != 0) {
            up_.insert(key);
        }
    }
    queuedKeys_.clear();
    const float h = static_cast<float>(engine_.Service<Screen>().height());
    for (const auto& e : queuedPointer_) {
        mousePosition_ = {e.windowPixels.x, h - e.windowPixels.y};
        if (e.kind == RawPointerEvent::Kind::Down) {
            buttonsHeld_.insert(e.button);
            buttonsDown_.insert(e.button);
        } else if (e.kind == RawPointerEvent::Kind::Up) {
            buttonsHeld_.erase(e.button);
            buttonsUp_.insert(e.button);
        }
    }
    pointerEvents_.swap(queuedPointer_);
    queuedPointer_.clear();
    text_.swap(queuedText_);
    queuedText_.clear();
}

bool Input::GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
bool Input::GetKey(KeyCode key) const { return held_.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }
bool Input::GetMouseButtonDown(int b) const { return buttonsDown_.count(b) != 0; }
bool Input::GetMouseButton(int b) const { return buttonsHeld_.count(b) != 0; }
bool Input::GetMouseButtonUp(int b) const { return buttonsUp_.count(b) != 0; }

}  // namespace engine
