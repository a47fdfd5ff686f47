// Routes this frame's pointer events to the topmost UI element (or world collider) under the pointer.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/EventHandlers.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {

struct RawPointerEvent;

// Routing follows the usual engine rules: the press goes to the nearest object (from the hit one
// upwards) with a pointer-down handler, or else a click handler; the drag target is the nearest with
// a drag handler, chosen at the press. A drag begins once the pointer has moved pixelDragThreshold
// pixels from the press; when the press target is not the drag target it then gets its pointer-up and
// loses the click. The click goes to the press target when the release happens over an object whose
// click handler is that same target. Each mouse button and each touch is a pointer of its own.
class EventSystem : public EngineService {
public:
    explicit EventSystem(Engine& engine);

    int pixelDragThreshold = 10;

    // The object under a screen point: UI first (canvases by sorting order, later siblings first),
    // then world colliders through the main camera.
    GameObject* RaycastAt(Vec2 screen) const;
    // Whether a UI element (not a world collider) is under the pointer.
    bool IsPointerOverUI(Vec2 screen) const;

    // The control (an object with a Selectable) under a screen point, which shows the hover look.
    GameObject* HoverTargetAt(Vec2 screen) const;
    GameObject* hovered() const { return hovered_.get(); }

    // Told of each click as it is delivered to its control (the scripted runs of the real binary
    // print them, so a test driving a real pointer sees which control took it).
    std::function<void(GameObject& control)> clickObserver;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    template <class H>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* o = start; o != nullptr; o = o->parent())
            if (HasHandler<H>(o)) return o;
        return nullptr;
    }
    template <class H>
    static bool HasHandler(GameObject* o) {
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) != nullptr && c->isActiveAndEnabled()) return true;
        return false;
    }
    // Calls `call` on every live handler of `o`; false when it has none.
    template <class H, class F>
    static bool Execute(GameObject* o, F&& call) {
        if (o == nullptr || o->IsDestroying()) return false;
        Handle<GameObject> guard(o);
        bool any = false;
        for (size_t i = 0; guard && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            auto* h = dynamic_cast<H*>(c);
            if (h == nullptr || !c->isActiveAndEnabled()) continue;
            any = true;
            call(*h);
        }
        return any;
    }

private:
    struct PointerState {
        PointerEventData data;
        Handle<GameObject> press, drag;
    };

    void Process();
    void OnDown(const RawPointerEvent& e);
    void OnMove(const RawPointerEvent& e);
    void OnUp(const RawPointerEvent& e);
    void Hover(Vec2 window);
    Vec2 ScreenPoint(Vec2 window) const;
    void Fill(PointerState& s, Vec2 window, GameObject* over);
    void Prepare(PointerState& s, GameObject* over);

    Engine& engine_;
    std::map<long, PointerState> pressed_;  // by pointer id and button
    Handle<GameObject> selected_;
    Handle<GameObject> hovered_;
};

}  // namespace engine
