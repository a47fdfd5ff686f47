// Pointer event routing: hit tests, press, click, drag with threshold, selection.
#include "engine/ui/EventSystem.h"

#include "engine/platform/Camera.h"
#include "engine/platform/Input.h"
#include "engine/platform/Physics2D.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Turns the frame's raw pointer events into handler calls. Process runs as an input-phase hook and
// sends each event to OnDown, OnMove or OnUp, which share one PointerState per pointer and button
// in pressed_: a press creates it, moves update it and a release removes it. The object hit comes
// from RaycastAt, and GetEventHandler climbs from there to the object that takes the call. Press
// and drag targets are held as handles and read again between handler calls, because a handler may
// destroy objects.
long Key(int pointerId, int button) { return static_cast<long>(pointerId) * 8 + button; }

// Last drawn first: children after their parent, later siblings after earlier ones.
GameObject* HitNode(GameObject& o, Vec3 world, bool blocks) {
    // Returning here drops the whole subtree, so an active child of an inactive parent takes no
    // hits.
    if (!o.activeSelf() || o.IsDestroying()) return nullptr;
    // Under a group that does not block, a nested group stays unhittable even with blocksRaycasts
    // set, unless it also sets ignoreParentGroups.
    if (auto* g = o.GetComponent<CanvasGroup>(); g != nullptr && g->enabled())
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    // A point outside the mask rules out the children too, even where they reach beyond it. A mask
    // on an object without a RectTransform cuts nothing.
    if (auto* mask = o.GetComponent<RectMask>(); mask != nullptr && mask->enabled())
        if (auto* rt = o.GetComponent<RectTransform>(); rt != nullptr && !rt->ContainsWorldPoint(world)) return nullptr;
    const auto& kids = o.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = HitNode(*kids[i], world, blocks)) return hit;
    // Tested only after the children, since a nested group that ignores its parents may accept
    // hits that this object cannot.
    if (!blocks) return nullptr;
    // The result is the object that owns the graphic, whether or not it handles events; callers
    // climb from it to a handler.
    for (const auto& c : o.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get());
            graphic && graphic->raycastTarget && graphic->enabled() && !graphic->IsDestroying() && graphic->Raycast(world))
            return &o;
    return nullptr;
}

GameObject* RaycastUI(Engine& engine, Vec3 world) {
    // A copy: the registry rebuilds its list on every call, and a hit test may run inside a handler.
    const std::vector<Canvas*> canvases = engine.Service<Canvases>().Ordered();
    // Walks from the end of the list, so where canvases overlap the last one in the order wins.
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* hit = HitNode(*canvases[i]->gameObject(), world, true)) return hit;
    return nullptr;
}

}  // namespace

bool PointerEventData::LocalPosition(const RectTransform& rt, Vec2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, position, local);
}

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // Input and the layout pass hook the input phase first, so routing sees this frame's state.
    engine.Service<Input>();
    engine.Service<Canvases>();
    engine.AddPhaseHook(Phase::Input, [this] { Process(); });
    // A mouse move asks for a frame only when it brings a control's hover look on or off.
    engine.Service<Input>().SetHoverCheck(
        [this](Vec2 window) { return HoverTargetAt(ScreenPoint(window)) != hovered_.get(); });
}

// Flips y between the top-left and bottom-left origins: with a height of 600, window y 100 becomes
// screen y 500.
Vec2 EventSystem::ScreenPoint(Vec2 window) const {
    return {window.x, static_cast<float>(engine_.Service<Screen>().height()) - window.y};
}

// Climbs from the hit object, so a label inside a button yields the button. A disabled Selectable
// is passed over and the search goes on to its parents.
GameObject* EventSystem::HoverTargetAt(Vec2 screen) const {
    for (GameObject* o = RaycastAt(screen); o != nullptr; o = o->parent())
        if (auto* s = o->GetComponent<Selectable>(); s != nullptr && s->isActiveAndEnabled()) return o;
    return nullptr;
}

void EventSystem::Hover(Vec2 window) {
    GameObject* now = HoverTargetAt(ScreenPoint(window));
    GameObject* before = hovered_.get();
    if (now == before) return;
    // Stored before either look changes, so hovered() already gives the new control while
    // SetHovered runs.
    hovered_ = now;
    if (before != nullptr)
        if (auto* s = before->GetComponent<Selectable>()) s->SetHovered(false);
    if (now != nullptr)
        if (auto* s = now->GetComponent<Selectable>()) s->SetHovered(true);
}

GameObject* EventSystem::RaycastAt(Vec2 screen) const {
    // UI and colliders are tested against the same world point from the main camera, so a change
    // to that mapping moves both.
    const Vec3 world = CameraView::Main(engine_).ScreenToWorldPoint({screen.x, screen.y, 0});
    if (GameObject* ui = RaycastUI(engine_, world)) return ui;
    if (Collider2D* c = Physics2D::OverlapPoint(engine_, {world.x, world.y})) return c->gameObject();
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 screen) const {
    const Vec3 world = CameraView::Main(engine_).ScreenToWorldPoint({screen.x, screen.y, 0});
    return RaycastUI(engine_, world) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* old = selected_.get();
    // Stored before the handlers run: OnDeselect already sees the new selection, and a nested call
    // for the same object returns at the top.
    selected_ = object;
    if (old != nullptr) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else; OnSelect is then skipped, so an object that is
    // no longer selected is not told that it is.
    if (object != nullptr && selected_.get() == object)
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
    // A copy: a handler may push more input, which waits for the next frame anyway.
    const std::vector<RawPointerEvent> events = engine_.Service<Input>().PointerEventsThisFrame();
    // Events are handled in list order, so a press and release within one frame still give a full
    // click.
    for (const RawPointerEvent& e : events) {
        switch (e.kind) {
        case RawPointerEvent::Kind::Down: OnDown(e); break;
        case RawPointerEvent::Kind::Move: OnMove(e); break;
        case RawPointerEvent::Kind::Up: OnUp(e); break;
        }
    }
    // The mouse (not a touch) hovers, at its last place in the frame, over what the clicks left there.
    for (size_t i = events.size(); i-- > 0;)
        if (events[i].pointerId == 0) {
            Hover(events[i].windowPixels);
            break;
        }
}

void EventSystem::Fill(PointerState& s, Vec2 window, GameObject* over) {
    const float h = static_cast<float>(engine_.Service<Screen>().height());
    const Vec2 screen{window.x, h - window.y};
    // Must come before position is overwritten. Moving from (100, 200) to (104, 197) gives a delta
    // of (4, -3).
    s.data.delta = screen - s.data.position;
    s.data.position = screen;
    s.data.windowPosition = window;
    s.data.worldPosition = CameraView::Main(engine_).ScreenToWorldPoint({screen.x, screen.y, 0});
    s.data.pointerCurrentRaycast = over;
}

// Refreshes the raw pointers in the event data from the handles, which must happen again whenever
// an earlier handler may have changed or destroyed a target.
void EventSystem::Prepare(PointerState& s, GameObject* over) {
    s.data.pointerCurrentRaycast = over;
    s.data.pointerPress = s.press.get();
    s.data.pointerDrag = s.drag.get();
}

void EventSystem::OnDown(const RawPointerEvent& e) {
    // The key is pointerId * 8 + button, so pointer 1 with button 2 gets 10. Pairs stay distinct
    // while button is within 0 to 7.
    PointerState& s = pressed_[Key(e.pointerId, e.button)];
    // Clears whatever a previous press under this key left, such as dragging or an old target.
    s = PointerState{};
    s.data.pointerId = e.pointerId;
    s.data.button = static_cast<PointerEventData::InputButton>(e.button);
    const float h = static_cast<float>(engine_.Service<Screen>().height());
    s.data.position = {e.windowPixels.x, h - e.windowPixels.y};
    GameObject* over = RaycastAt(s.data.position);
    Fill(s, e.windowPixels, over);
    s.data.delta = {};
    s.data.pressPosition = s.data.position;
    s.data.eligibleForClick = true;

    // A press elsewhere takes the keyboard focus away from the selected field.
    if (GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* press = GetEventHandler<IPointerDownHandler>(over);
    GameObject* drag = GetEventHandler<IDragHandler>(over);
    // Held as a handle before OnPointerDown runs and read back afterwards, so a drag target
    // destroyed by that handler gets no call.
    s.drag = drag;
    s.data.pointerDrag = drag;
    if (press != nullptr) {
        s.press = press;
        Prepare(s, over);
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& hd) { hd.OnPointerDown(s.data); });
    } else {
        // An object with only a click handler still becomes the press target, but receives nothing
        // until the release.
        s.press = GetEventHandler<IPointerClickHandler>(over);
    }
    if (GameObject* d = s.drag.get()) {
        Prepare(s, over);
        Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& hd) {
            hd.OnInitializePotentialDrag(s.data);
        });
    }
}

void EventSystem::OnMove(const RawPointerEvent& e) {
    // Not a structured binding: older clang (the browser build's) lets no lambda capture one.
    for (auto& entry : pressed_) {
        auto& s = entry.second;
        // A move applies to each held button of the pointer, so with two mouse buttons down both
        // states advance.
        if (s.data.pointerId != e.pointerId) continue;
        const float h = static_cast<float>(engine_.Service<Screen>().height());
        GameObject* over = RaycastAt({e.windowPixels.x, h - e.windowPixels.y});
        Fill(s, e.windowPixels, over);
        GameObject* drag = s.drag.get();
        // Without a drag target the press stays eligible for a click however far the pointer
        // travels.
        if (drag == nullptr) continue;
        if (!s.data.dragging) {
            const Vec2 d = s.data.position - s.data.pressPosition;
            const float t = static_cast<float>(pixelDragThreshold);
            // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85
            // and waits, while (6, 8) gives 100 and starts the drag.
            if (d.x * d.x + d.y * d.y < t * t) continue;
            s.data.dragging = true;
            Prepare(s, over);
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& hd) { hd.OnBeginDrag(s.data); });
        }
        // When one object is both press and drag target this is skipped, so it keeps its click and
        // gets its pointer-up at the release.
        if (GameObject* press = s.press.get(); press != drag) {
            if (press != nullptr) {
                Prepare(s, over);
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& hd) { hd.OnPointerUp(s.data); });
            }
            s.data.eligibleForClick = false;
            // Emptying the handle keeps later moves and OnUp from sending a second pointer-up.
            s.press.reset();
        }
        // Read again because the begin-drag or pointer-up handler may have destroyed the target.
        // The move that starts a drag also delivers the first OnDrag.
        if ((drag = s.drag.get()) != nullptr) {
            Prepare(s, over);
            Execute<IDragHandler>(drag, [&](IDragHandler& hd) { hd.OnDrag(s.data); });
        }
    }
}

void EventSystem::OnUp(const RawPointerEvent& e) {
    auto it = pressed_.find(Key(e.pointerId, e.button));
    // A release with no recorded press is ignored.
    if (it == pressed_.end()) return;
    // Taken out of the map before any handler runs, so the handlers work on a local state and the
    // press already counts as over.
    PointerState s = std::move(it->second);
    pressed_.erase(it);
    const float h = static_cast<float>(engine_.Service<Screen>().height());
    GameObject* over = RaycastAt({e.windowPixels.x, h - e.windowPixels.y});
    Fill(s, e.windowPixels, over);
    Prepare(s, over);
    GameObject* press = s.press.get();
    if (press != nullptr)
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& hd) { hd.OnPointerUp(s.data); });
    // Compares handlers, not hit objects: pressing a button's background and releasing over its
    // label still clicks the button.
    if (press != nullptr && s.data.eligibleForClick && GetEventHandler<IPointerClickHandler>(over) == press) {
        if (clickObserver) clickObserver(*press);
        Prepare(s, over);
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& hd) { hd.OnPointerClick(s.data); });
    }
    // Only a drag that passed the threshold gets an end, and it comes after the pointer-up and the
    // click.
    if (GameObject* drag = s.drag.get(); drag != nullptr && s.data.dragging) {
        Prepare(s, over);
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& hd) { hd.OnEndDrag(s.data); });
    }
}

}  // namespace engine
