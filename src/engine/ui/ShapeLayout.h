// Lays a screen out by its shape: per-object placements for portrait and for landscape, and an arrange
// step, applied again whenever the laid-out area changes size (window resized or turned, inset moved).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// Where a rectangle goes: one anchor point in its parent, its pivot, its position from the anchor, its
// size (all in the parent's units) and a uniform scale.
struct Placement {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
    float scale = 1;
};

// What the arrange step is given: the laid-out object's size, and the area to keep the controls in, as
// a rectangle in the object's local space (its own rectangle less any inset the area rect has).
struct LayoutFrame {
    Vec2 size;
    Rect area;
    bool landscape() const { return size.x > size.y; }
};

class ShapeLayout : public Component {
public:
    // A rectangle (a direct child of this object, by default this object's own rectangle) whose edges
    // bound the area: a bottom banner raises its lower edge, and the layout follows.
    Handle<RectTransform> area;
    // Runs after the placements on every change, in this object's local units.
    std::function<void(const LayoutFrame&)> arrange;

    // Puts `object` at `portrait` or `landscape`, whichever the shape asks for.
    void Place(GameObject* object, Placement portrait, Placement landscape);
    // The frame for the current window.
    LayoutFrame Frame() const;
    // Applies when the frame differs from the one last applied; the engine calls it in every layout
    // pass, before input routing and before drawing.
    void Refresh();
    // Applies now whatever was applied before.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry {
        Handle<GameObject> object;
        Placement portrait, landscape;
    };
    std::vector<Entry> entries_;
    std::optional<LayoutFrame> applied_;
};

// Sets a rectangle's anchors (both at `p.anchor`), pivot, position, size and scale.
void ApplyPlacement(GameObject& object, const Placement& p);

}  // namespace engine
