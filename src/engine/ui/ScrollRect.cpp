// Scroll view dragging, clamping and coasting.
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Moves a content rectangle inside a view in response to dragging, the wheel and leftover speed.
// These paths go through MoveContentBy, which takes an offset in the view's local space and raises
// onValueChanged; ClampOffset then measures the overshoot, which is applied as a second move.
// OnBeginDrag records the start and sets dragging_, without which OnDrag does nothing. Update
// measures velocity_ from the content's movement during a drag, and uses it to coast once
// OnEndDrag has cleared the flag.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Transforms the content's world corners into the view's space and takes the box around them, so
// scaled or rotated content still gives an upright rectangle. On false the outputs hold nothing
// usable.
bool ScrollRect::Bounds(Rect& cb, Rect& vb) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) return false;
    vb = v->rect();
    const auto corners = c->GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& w : corners) {
        const Vec3 l = v->gameObject()->InverseTransformPoint(w);
        x0 = std::min(x0, l.x);
        y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x);
        y1 = std::max(y1, l.y);
    }
    cb = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Gives zero on an axis where the content covers the view. With a view from 0 to 100 and content
// 300 wide, content at 20 yields -20, and content at -250 (right edge 50) yields 50.
Vec2 ScrollRect::ClampOffset() const {
    Rect cb, vb;
    if (movementType == MovementType::Unrestricted || !Bounds(cb, vb)) return {};
    // Content smaller than the view rests at the view's left and top edges.
    auto axis = [](float cMin, float cSize, float vMin, float vSize, bool topAligned) {
        // Vertically, content 40 high at 10 in a view from 0 to 100 yields 100 - 50 = 50, so it
        // ends at 60 to 100, against the top.
        if (cSize <= vSize) return topAligned ? (vMin + vSize) - (cMin + cSize) : vMin - cMin;
        if (cMin > vMin) return vMin - cMin;
        if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
        return 0.f;
    };
    return {horizontal ? axis(cb.x, cb.width, vb.x, vb.width, false) : 0.f,
            vertical ? axis(cb.y, cb.height, vb.y, vb.height, true) : 0.f};
}

void ScrollRect::ApplyWheel() {
    const Input& input = engine().Service<Input>();
    const Vec2 notches = input.mouseScrollDelta();
    if ((notches.x == 0 && notches.y == 0) || dragging_) return;
    RectTransform* v = View();
    if (v == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*v, input.mousePosition())) return;
    // Turning the wheel away from the player reads back up: the content moves down (and right).
    const Vec2 delta{horizontal ? notches.x * scrollSensitivity : 0, vertical ? -notches.y * scrollSensitivity : 0};
    // Drops any coasting speed so that it does not add to the wheel step.
    velocity_ = {};
    MoveContentBy(delta);
    if (movementType == MovementType::Clamped) MoveContentBy(ClampOffset());
    engine().RequestFrame();
}

void ScrollRect::MoveContentBy(Vec2 delta) {
    RectTransform* c = content.get();
    if (c == nullptr || (delta.x == 0 && delta.y == 0)) return;
    // The delta is in the view's local space; the content moves in its parent's.
    GameObject* co = c->gameObject();
    GameObject* vo = View()->gameObject();
    // Subtracting two transformed points keeps the view's rotation and scale but cancels its
    // position. In a view scaled by 2, a delta of 10 becomes 20 world units.
    const Vec3 worldFrom = vo->TransformPoint({0, 0});
    const Vec3 worldTo = vo->TransformPoint({delta.x, delta.y});
    co->SetPosition(co->position() + (worldTo - worldFrom));
    Vec2 n = normalizedPosition();
    onValueChanged.Invoke(n);
}

Vec2 ScrollRect::normalizedPosition() {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return {};
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // The hidden length. A 300 wide content at -50 in a 100 wide view at 0 gives 50 / 200 =
        // 0.25; content that fits has no range and reports 0.
        const float range = cSize - vSize;
        if (range <= 0) return 0.f;
        return std::clamp((vMin - cMin) / range, 0.f, 1.f);
    };
    return {axis(cb.x, cb.width, vb.x, vb.width), axis(cb.y, cb.height, vb.y, vb.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Rect cb, vb;
    if (!Bounds(cb, vb)) return;
    Vec2 d;
    // Solves the normalizedPosition formula for the content's edge: at p.x = 0.25 with a hidden
    // length of 200, the left edge goes 50 left of the view's. An axis that is switched off or
    // fits stays put.
    if (horizontal && cb.width > vb.width) d.x = (vb.x - (cb.width - vb.width) * p.x) - cb.x;
    if (vertical && cb.height > vb.height) d.y = (vb.y - (cb.height - vb.height) * p.y) - cb.y;
    velocity_ = {};
    MoveContentBy(d);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    RectTransform* v = View();
    if (v == nullptr || !e.LocalPosition(*v, pointerStart_)) return;
    contentStart_ = content->gameObject()->localPosition();
    dragging_ = true;
    velocity_ = {};
    // The first Update of the drag then only records a position, so movement from before the drag
    // is not taken as speed.
    havePrevious_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 local;
    if (!e.LocalPosition(*View(), local)) return;
    Vec2 d = local - pointerStart_;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    // From the drag start, so rounding never accumulates.
    content->gameObject()->SetLocalPosition(contentStart_);
    // d is the whole distance since the drag began, which is why the content was put back to its
    // start first.
    MoveContentBy(d);
    // Measured after the move, since it depends on where the content now is.
    const Vec2 fix = ClampOffset();
    MoveContentBy(fix);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
    // With inertia the speed is left in place for Update to coast on.
    if (!inertia) velocity_ = {};
}

void ScrollRect::Update() {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) return;
    ApplyWheel();
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    // A zero step would divide by zero in the speed below.
    if (dt <= 0) return;
    // Velocity in the view's local units per second, followed smoothly while dragging.
    const Vec3 pos = v->gameObject()->InverseTransformPoint(c->gameObject()->position());
    if (dragging_) {
        if (havePrevious_) {
            const Vec2 now{(pos.x - previousPosition_.x) / dt, (pos.y - previousPosition_.y) / dt};
            // Blends in a share of the new speed: about 0.17 at 60 frames per second, and all of
            // it from a 0.1 s frame upwards. Holding the pointer still therefore fades the speed
            // before release.
            const float k = std::min(1.f, dt * 10);
            velocity_ = velocity_ + (now - velocity_) * k;
        }
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        // The power makes the decay independent of frame rate: at 0.135, two half-second steps
        // keep about 0.367 each, which multiplies to 0.135.
        const float keep = std::pow(decelerationRate, dt);
        velocity_ = velocity_ * keep;
        // Decay alone only approaches zero, so speeds under one unit per second are cut off to let
        // coasting end.
        if (std::abs(velocity_.x) < 1) velocity_.x = 0;
        if (std::abs(velocity_.y) < 1) velocity_.y = 0;
        MoveContentBy(velocity_ * dt);
        const Vec2 fix = ClampOffset();
        // A correction means an edge was reached; only that axis stops, and the other coasts on.
        if (fix.x != 0) velocity_.x = 0;
        if (fix.y != 0) velocity_.y = 0;
        MoveContentBy(fix);
        engine().RequestFrame();
    }
    // Read again because coasting may have moved the content after pos was taken.
    previousPosition_ = v->gameObject()->InverseTransformPoint(c->gameObject()->position());
    havePrevious_ = true;
}

}  // namespace engine
