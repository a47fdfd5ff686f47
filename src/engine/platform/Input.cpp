// Input state: queued backend events become this frame's state at the start of each frame.
#include "engine/platform/Input.h"

#include "engine/platform/Screen.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {
    // First in the input phase, so event routing registered later sees this frame's state.
    engine.AddPhaseHook(Phase::Input, [this] { BeginFrame(); });
}

void Input::PushPointer(const RawPointerEvent& e) {
    using Kind = RawPointerEvent::Kind;
    const auto key = std::make_pair(e.pointerId, e.button);
    if (e.kind == Kind::Down) pressedAtPush_.insert(key);
    if (e.kind == Kind::Up) pressedAtPush_.erase(key);
    const bool pressed = e.kind != Kind::Move || PointerPressed(e.pointerId);
    // A pointer that is not pressed changes the screen only where it brings a control's hover look on
    // or off: its moves are coalesced to the last one and ask for a frame only then. A pressed
    // pointer's moves are all kept, since where a drag begins and how fast a flick was read them,
    // and each asks for a frame; however many arrive, they are routed in that one frame.
    if (!pressed && !queuedPointer_.empty() && queuedPointer_.back().kind == Kind::Move &&
        queuedPointer_.back().pointerId == e.pointerId) {
        queuedPointer_.back() = e;
    } else {
        queuedPointer_.push_back(e);
    }
    // Only the mouse hovers; touches have no place between their taps.
    if (pressed || (e.pointerId == 0 && hoverCheck_ && hoverCheck_(e.windowPixels))) engine_.RequestFrame();
}

bool Input::PointerPressed(int pointerId) const {
    for (const auto& [id, button] : pressedAtPush_)
        if (id == pointerId) return true;
    return false;
}

namespace {
size_t KeyBit(KeyCode key) { return static_cast<size_t>(key); }
bool ValidButton(int b) { return b >= 0 && b < kMouseButtonCount; }
}  // namespace

void Input::PushKey(KeyCode key, bool down) {
    PushKey(key, down, {heldAtPush_[KeyBit(KeyCode::Control)], heldAtPush_[KeyBit(KeyCode::Shift)]});
}

void Input::PushKey(KeyCode key, bool down, KeyModifiers held) {
    if (KeyBit(key) < kKeyCodeCount) heldAtPush_.set(KeyBit(key), down);
    queuedKeys_.push_back({key, down, held});
    engine_.RequestFrame();
}

void Input::PushText(const std::string& utf8) {
    queuedText_ += utf8;
    engine_.RequestFrame();
}

void Input::BeginFrame() {
    down_.reset();
    up_.reset();
    downWithControl_.reset();
    downWithShift_.reset();
    buttonsDown_.reset();
    buttonsUp_.reset();
    pointerEvents_.clear();
    text_.clear();
    for (const QueuedKey& q : queuedKeys_) {
        const size_t k = KeyBit(q.key);
        if (k >= kKeyCodeCount) continue;
        if (q.down) {
            if (!held_[k]) {
                down_.set(k);
                if (q.held.control) downWithControl_.set(k);
                if (q.held.shift) downWithShift_.set(k);
            }
            held_.set(k);
        } else if (held_[k]) {
            held_.reset(k);
            up_.set(k);
        }
    }
    queuedKeys_.clear();
    const float h = static_cast<float>(engine_.Service<Screen>().height());
    for (const auto& e : queuedPointer_) {
        mousePosition_ = {e.windowPixels.x, h - e.windowPixels.y};
        if (!ValidButton(e.button)) continue;
        const auto b = static_cast<size_t>(e.button);
        if (e.kind == RawPointerEvent::Kind::Down) {
            buttonsHeld_.set(b);
            buttonsDown_.set(b);
        } else if (e.kind == RawPointerEvent::Kind::Up) {
            buttonsHeld_.reset(b);
            buttonsUp_.set(b);
        }
    }
    pointerEvents_.swap(queuedPointer_);
    queuedPointer_.clear();
    text_.swap(queuedText_);
    queuedText_.clear();
    scroll_ = queuedScroll_;
    queuedScroll_ = {};
}

void Input::PushScroll(Vec2 notches) {
    queuedScroll_ = queuedScroll_ + notches;
    engine_.RequestFrame();
}

bool Input::GetKeyDown(KeyCode key) const { return KeyBit(key) < kKeyCodeCount && down_[KeyBit(key)]; }
bool Input::GetKey(KeyCode key) const { return KeyBit(key) < kKeyCodeCount && held_[KeyBit(key)]; }
bool Input::GetKeyUp(KeyCode key) const { return KeyBit(key) < kKeyCodeCount && up_[KeyBit(key)]; }
bool Input::GetKeyDownWith(KeyCode key, KeyCode modifier) const {
    if (KeyBit(key) >= kKeyCodeCount) return false;
    if (modifier == KeyCode::Control) return downWithControl_[KeyBit(key)];
    if (modifier == KeyCode::Shift) return downWithShift_[KeyBit(key)];
    return false;
}
bool Input::GetMouseButtonDown(int b) const { return ValidButton(b) && buttonsDown_[static_cast<size_t>(b)]; }
bool Input::GetMouseButton(int b) const { return ValidButton(b) && buttonsHeld_[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) const { return ValidButton(b) && buttonsUp_[static_cast<size_t>(b)]; }

}  // namespace engine
