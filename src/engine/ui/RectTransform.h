// A UI rectangle: anchors in the parent's rectangle, a pivot and a size; it places its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class GameObject;

// One canvas unit is one local unit of the object. The anchored position is kept as the truth across
// changes of the parent's size (a header anchored to the top stays at the top when the window grows):
// the layout pass moves the object's local position when the anchor reference point moves. A game that
// sets the local position directly (tiles, tweens) simply changes the anchored position with it.
// After a re-parent the local position is kept and the anchored position re-derived, so moving an
// object to a new parent with its world position kept works as expected.
class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v) {
        if (sizeDelta_ == v) return;
        sizeDelta_ = v;
        MarkDirty();
    }

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 v);
    // Edges relative to the anchors: lower-left and upper-right.
    Vec2 offsetMin();
    Vec2 offsetMax();
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the size on one axis (0 x, 1 y) whatever the anchors span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors, pivot, size and position in one go (a designer's "anchor preset").
    void Set(Vec2 anchorMinV, Vec2 anchorMaxV, Vec2 pivotV, Vec2 anchoredPositionV, Vec2 sizeDeltaV);

    // The rectangle in this object's local space: (-pivot * size, size).
    Rect rect() const;
    Vec2 size() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Does this world point fall inside the rectangle (rotation and scale respected)?
    bool ContainsWorldPoint(Vec3 world) const;

    // Moves the object when its anchor reference point moved since the last pass (parent resized).
    void SyncLayout();

private:
    Vec2 AnchorReference(Vec2 anchorMinV, Vec2 anchorMaxV, Vec2 pivotV) const;
    Vec2 AnchorSpan() const;
    Rect ParentRect() const;
    void Baseline();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    bool baselined_ = false;
    Vec2 lastReference_{};
    const GameObject* lastParent_ = nullptr;
};

// Window pixels <-> local points of a rectangle, through the main camera.
namespace RectTransformUtility {
// Screen point (pixels, origin bottom-left) to a point in `rt`'s local space; false when the object's
// transform cannot be inverted (zero scale).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2& local);
bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen);
}  // namespace RectTransformUtility

}  // namespace engine
