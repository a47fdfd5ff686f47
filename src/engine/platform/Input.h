// Keyboard and pointer state of the current frame, fed by the backend (or a test) and read by game code
// and the UI's event routing.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <bitset>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class KeyCode { None, Escape, Space, Return, Backspace, Delete, Tab, Left, Right, Up, Down,
                     A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
                     Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
                     Control, Shift,  // either side's
                     Minus };
// Minus stays the last key; the key state is one bit per key.
inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Minus) + 1;

// A raw pointer event in window pixels (origin top-left, y down), as a backend sees it.
// Mouse buttons: 0 left, 1 right, 2 middle (up to kMouseButtonCount); touches use pointerId >= 100 and button 0.
struct RawPointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Move;
    Vec2 windowPixels;
    int button = 0;
    int pointerId = 0;
};

inline constexpr int kMouseButtonCount = 8;

// The modifier keys held when a key went down.
struct KeyModifiers {
    bool control = false;
    bool shift = false;
};

class Input : public EngineService {
public:
    explicit Input(Engine& engine);

    // --- fed by backends and tests; queued and applied at the start of the next frame --------------
    void PushPointer(const RawPointerEvent& e);
    // The modifiers are those held when the key went down, as the backend saw them; without them, those
    // pushed as held so far.
    void PushKey(KeyCode key, bool down);
    void PushKey(KeyCode key, bool down, KeyModifiers held);
    void PushText(const std::string& utf8);  // typed text for input fields
    // Wheel turns in notches (y > 0: away from the player, as SDL reports it). Each asks for a frame:
    // the view under the pointer moves at once.
    void PushScroll(Vec2 notches);
    // Whether an unpressed mouse's move to these window pixels changes what the screen shows (a
    // hover look); such a move asks for a frame, any other waits for one. Set by the UI's routing.
    void SetHoverCheck(std::function<bool(Vec2 windowPixels)> check) { hoverCheck_ = std::move(check); }

    // --- read during a frame ----------------------------------------------------------------------
    bool GetKeyDown(KeyCode key) const;  // pressed this frame
    bool GetKey(KeyCode key) const;      // held
    bool GetKeyUp(KeyCode key) const;
    // Pressed this frame while `modifier` (Control or Shift) was held, even if it has been let go since
    // within the same frame: Ctrl+Z typed quickly is still Ctrl+Z.
    bool GetKeyDownWith(KeyCode key, KeyCode modifier) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Pointer position in screen pixels with the origin at the BOTTOM-left (y up), as game code expects.
    Vec2 mousePosition() const { return mousePosition_; }
    const std::string& TextThisFrame() const { return text_; }
    // This frame's wheel turn in notches.
    Vec2 mouseScrollDelta() const { return scroll_; }
    // This frame's pointer events in order (the UI event routing consumes them).
    const std::vector<RawPointerEvent>& PointerEventsThisFrame() const { return pointerEvents_; }

private:
    void BeginFrame();
    bool PointerPressed(int pointerId) const;

    Engine& engine_;
    // Pointers (id, button) pressed as far as the pushed events go, ahead of the frame that applies them.
    std::set<std::pair<int, int>> pressedAtPush_;
    std::vector<RawPointerEvent> queuedPointer_;
    struct QueuedKey {
        KeyCode key;
        bool down;
        KeyModifiers held;
    };
    std::vector<QueuedKey> queuedKeys_;
    std::bitset<kKeyCodeCount> heldAtPush_;
    std::function<bool(Vec2)> hoverCheck_;
    std::string queuedText_;
    Vec2 queuedScroll_;
    Vec2 scroll_;

    std::vector<RawPointerEvent> pointerEvents_;
    // Bit sets rather than node sets: a frame of typing or tapping allocates nothing.
    std::bitset<kKeyCodeCount> held_, down_, up_, downWithControl_, downWithShift_;
    std::bitset<kMouseButtonCount> buttonsHeld_, buttonsDown_, buttonsUp_;
    Vec2 mousePosition_;
    std::string text_;
};

}  // namespace engine
