// A scroll view: dragging moves the content inside the viewport, clamped to its edges, with coasting.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // this object's rectangle when unset; give it a RectMask to clip
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    // Fraction of the coasting speed left after one second (real time: coasting ignores the time scale).
    float decelerationRate = 0.135f;
    // View units one wheel notch moves the content while the pointer is over the view.
    float scrollSensitivity = 80;

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0 at the left / bottom end, 1 at the right / top end of the scrollable range.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    Event<Vec2> onValueChanged;  // normalized position

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void Update() override;

private:
    RectTransform* View() const;
    // Content and view bounds in the view's local space.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    // The content offset that brings it back inside the clamp range.
    Vec2 ClampOffset() const;
    void MoveContentBy(Vec2 delta);
    void ApplyWheel();

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec3 contentStart_;
    Vec2 velocity_;
    Vec3 previousPosition_;
    bool havePrevious_ = false;
};

}  // namespace engine
