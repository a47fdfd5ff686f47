// Focus order, the focus outline and key presses on the focused button.
#include "engine/ui/FocusNavigator.h"

#include "engine/platform/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusFrame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// A bright sky blue, far from the game's warm palette, so the outline reads on every button.
constexpr Color kFocusColor = Color::Hex(0x2fd8ff);
// Both sizes are canvas units, as FocusFrame::Build expects, so the outline scales with the
// canvas.
constexpr float kFocusThickness = 10;
constexpr float kFocusGap = 6;
// Buttons whose centres differ by less than this many screen pixels share a row.
constexpr float kRowTolerance = 24;

// The click handler and the Selectable may be different components of the object, so the two flags
// are gathered separately and both must hold.
bool IsFocusable(GameObject& o) {
    bool clickable = false, interactable = false;
    for (const auto& c : o.components()) {
        if (dynamic_cast<IPointerClickHandler*>(c.get()) != nullptr && c->isActiveAndEnabled()) clickable = true;
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s != nullptr && s->IsInteractable()) interactable = true;
    }
    return clickable && interactable;
}

// Adds parents before their children and skips inactive subtrees whole.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    if (IsFocusable(o)) out.push_back(&o);
    for (const auto& child : o.children()) Collect(*child, out);
}

std::optional<Vec2> ScreenCentre(Engine& engine, GameObject& o) {
    auto* rt = o.GetComponent<RectTransform>();
    if (rt == nullptr) return std::nullopt;
    const auto corners = rt->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
    // rectangle is turned.
    const Vec3 screen = CameraView::Main(engine).WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    return Vec2{screen.x, screen.y};
}

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine_(engine) {
    // After the pointer routing, so a click this frame has already been seen.
    engine.Service<EventSystem>();
    engine.AddPhaseHook(Phase::Input, [this] { Process(); });
}

std::vector<GameObject*> FocusNavigator::ReachableButtons() const {
    std::vector<GameObject*> all;
    for (Canvas* canvas : std::vector<Canvas*>(engine_.Service<Canvases>().Ordered())) Collect(*canvas->gameObject(), all);
    struct Placed {
        GameObject* object;
        Vec2 at;
    };
    std::vector<Placed> reachable;
    const EventSystem& events = engine_.Service<EventSystem>();
    for (GameObject* o : all) {
        const auto at = ScreenCentre(engine_, *o);
        if (!at) continue;
        // The hit at the centre must climb back to this very button. Its own label passes, while a
        // dialog on top leads to another object or to none.
        if (EventSystem::GetEventHandler<IPointerClickHandler>(events.RaycastAt(*at)) != o) continue;
        reachable.push_back({o, *at});
    }
    std::stable_sort(reachable.begin(), reachable.end(), [](const Placed& a, const Placed& b) {
        // Centres at y 500 and 490 are 10 apart and are ordered by x; at 500 and 470 they are 30
        // apart, so the one at 500 comes first.
        if (std::fabs(a.at.y - b.at.y) >= kRowTolerance) return a.at.y > b.at.y;  // screen y points up
        return a.at.x < b.at.x;
    });
    std::vector<GameObject*> ordered;
    for (const Placed& p : reachable) ordered.push_back(p.object);
    return ordered;
}

void FocusNavigator::Focus(GameObject* button) {
    if (button == focused_.get()) return;
    // Clearing first keeps at most one outline alive; a null button therefore just removes the
    // focus.
    ClearFocus();
    if (button == nullptr) return;
    focused_ = button;
    frame_ = FocusFrame::Build(button, kFocusColor, kFocusThickness, kFocusGap);
}

void FocusNavigator::ClearFocus() {
    // The outline is a child of the button and may have gone with it, in which case the handle is
    // null and nothing needs destroying.
    if (GameObject* f = frame_.get()) engine_.Destroy(f);
    frame_ = nullptr;
    focused_ = nullptr;
}

// consumed_ is cleared at the start of each Process, so the answer holds from one input phase to
// the next.
bool FocusNavigator::Consumed(KeyCode key) const {
    return std::find(consumed_.begin(), consumed_.end(), key) != consumed_.end();
}

void FocusNavigator::SetArrowKeyUser(Component* user) { arrowUser_ = user; }

bool FocusNavigator::ArrowsTaken() const {
    const Component* c = arrowUser_.get();
    const auto* user = dynamic_cast<const IArrowKeyUser*>(c);
    // A null or unrelated component fails the cast, so c is only used once user is known to be
    // set.
    return user != nullptr && c->isActiveAndEnabled() && user->WantsArrowKeys();
}

void FocusNavigator::Press(GameObject* button) {
    // No pointer is involved: the position fields keep their defaults, and no pointer-down or
    // pointer-up is sent.
    PointerEventData data;
    data.button = PointerEventData::InputButton::Left;
    data.eligibleForClick = true;
    data.pointerPress = button;
    EventSystem::Execute<IPointerClickHandler>(button, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

void FocusNavigator::Step(int by) {
    const std::vector<GameObject*> buttons = ReachableButtons();
    if (buttons.empty()) {
        ClearFocus();
        return;
    }
    const auto it = std::find(buttons.begin(), buttons.end(), focused_.get());
    const int n = static_cast<int>(buttons.size());
    int index = 0;
    // With nothing focused, a forward step starts at the first button and a backward step at the
    // last.
    if (it == buttons.end())
        index = by > 0 ? 0 : n - 1;
    else
        index = ((static_cast<int>(it - buttons.begin()) + by) % n + n) % n;
    Focus(buttons[static_cast<size_t>(index)]);
}

void FocusNavigator::Process() {
    // Must run before the keys are read, or a key used last frame would still count as consumed.
    consumed_.clear();
    const Input& input = engine_.Service<Input>();
    // The mouse or a finger took over: the outline would only point at the wrong thing.
    for (const auto& e : input.PointerEventsThisFrame())
        if (e.kind == RawPointerEvent::Kind::Down) ClearFocus();
    // A focused button that went away, turned off, or was covered by a dialog loses the focus.
    if (GameObject* f = focused_.get()) {
        // Reachability is worked out afresh each frame while something is focused, since any
        // change on the screen can cover or disable the button.
        const std::vector<GameObject*> buttons = ReachableButtons();
        if (std::find(buttons.begin(), buttons.end(), f) == buttons.end()) ClearFocus();
    } else if (frame_) {
        // The button is gone but its outline is still alive, so the outline is removed here.
        ClearFocus();
    }

    if (input.GetKeyDown(KeyCode::Tab)) Step(input.GetKeyDownWith(KeyCode::Tab, KeyCode::Shift) ? -1 : 1);
    const bool forward = input.GetKeyDown(KeyCode::Down) || input.GetKeyDown(KeyCode::Right);
    const bool back = input.GetKeyDown(KeyCode::Up) || input.GetKeyDown(KeyCode::Left);
    // If both directions go down in one frame, forward wins. When the arrows belong to another
    // user, the focus is dropped so that Return and Space no longer press a button.
    if (forward || back) {
        if (ArrowsTaken())
            ClearFocus();
        else
            Step(forward ? 1 : -1);
    }
    // Runs after the moves above, so Tab and Return in the same frame press the newly focused
    // button. The break allows one press per frame even when both keys go down.
    for (KeyCode key : {KeyCode::Return, KeyCode::Space}) {
        if (!input.GetKeyDown(key) || !focused_) continue;
        // Recorded before Press, so a click handler that asks Consumed already gets true.
        consumed_.push_back(key);
        Press(focused_.get());
        break;
    }
}

}  // namespace engine
