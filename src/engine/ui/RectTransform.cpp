// Rectangle layout within the parent's rectangle.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
// Derives a rectangle from anchors, pivot and size delta, and keeps the object placed as its
// parent changes. What is stored is the object's local position; the anchored position is that
// position minus the last recorded anchor reference point. Reading or writing it therefore runs
// SyncLayout first, which shifts the object by however far the reference has moved. SetAnchors and
// SetPivot read the anchored position, change the fields, record a new baseline and write the same
// value back.
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// An empty rectangle for a root or a plain parent makes the anchor reference the parent's origin
// and leaves the size to sizeDelta_ alone.
Rect RectTransform::ParentRect() const {
    const GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    if (p == nullptr) return {};
    if (auto* prt = p->GetComponent<RectTransform>()) return prt->rect();
    return {};
}

// The reference lies the pivot's share of the way between the two anchor points. In a parent
// rectangle of (-400, -300, 800, 600), anchors (0, 1) and (1, 1) with a centred pivot give lo
// (-400, 300), hi (400, 300) and the reference (0, 300).
Vec2 RectTransform::AnchorReference(Vec2 amin, Vec2 amax, Vec2 pv) const {
    const Rect pr = ParentRect();
    const Vec2 lo{pr.x + amin.x * pr.width, pr.y + amin.y * pr.height};
    const Vec2 hi{pr.x + amax.x * pr.width, pr.y + amax.y * pr.height};
    return lo + Mul(hi - lo, pv);
}

Vec2 RectTransform::AnchorSpan() const {
    const Rect pr = ParentRect();
    return {(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height};
}

Vec2 RectTransform::size() const {
    // Such a canvas ignores its anchors and size delta, which also ends the climb through parent
    // rectangles that AnchorSpan would continue.
    if (auto* canvas = GetComponent<Canvas>(); canvas != nullptr && canvas->drivesOwnRect())
        return canvas->canvasSize();
    return AnchorSpan() + sizeDelta_;
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Baseline() {
    lastReference_ = AnchorReference(anchorMin_, anchorMax_, pivot_);
    lastParent_ = gameObject() ? gameObject()->parent() : nullptr;
    baselined_ = true;
}

void RectTransform::SyncLayout() {
    if (gameObject() == nullptr) return;
    // The old reference belongs to another parent's space, so after a re-parent only a new one is
    // recorded and the object stays put.
    if (!baselined_ || lastParent_ != gameObject()->parent()) {
        Baseline();
        return;
    }
    const Vec2 ref = AnchorReference(anchorMin_, anchorMax_, pivot_);
    if (ref == lastReference_) return;
    Vec3 p = gameObject()->localPosition();
    // Adding only the difference keeps positions set directly by a game. If the reference rises
    // from 300 to 400, the object moves up by 100.
    p.x += ref.x - lastReference_.x;
    p.y += ref.y - lastReference_.y;
    gameObject()->SetLocalPosition(p);
    lastReference_ = ref;
}

Vec2 RectTransform::anchoredPosition() {
    SyncLayout();
    const Vec3 p = gameObject()->localPosition();
    return Vec2{p.x, p.y} - lastReference_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    SyncLayout();
    Vec3 p = gameObject()->localPosition();
    p.x = lastReference_.x + v.x;
    p.y = lastReference_.y + v.y;
    gameObject()->SetLocalPosition(p);
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    const Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Baseline();
    MarkDirty();
    SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vec2 v) {
    const Vec2 ap = anchoredPosition();
    pivot_ = v;
    Baseline();
    MarkDirty();
    SetAnchoredPosition(ap);
}

Vec2 RectTransform::offsetMin() { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    // The size shrinks by d and the position moves by the share of d beyond the pivot, so the
    // upper-right edges stay. Width 100, centred pivot and d.x 10 give width 90 and a shift of 5:
    // the right offset is still 5 + 45 = 50.
    const Vec2 d = v - offsetMin();
    sizeDelta_ = sizeDelta_ - d;
    MarkDirty();
    SetAnchoredPosition(anchoredPosition() + Mul(d, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    // The mirror case: the size grows by d and the position moves by the pivot's share, which
    // holds the lower-left edges.
    const Vec2 d = v - offsetMax();
    sizeDelta_ = sizeDelta_ + d;
    MarkDirty();
    SetAnchoredPosition(anchoredPosition() + Mul(d, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    // The size is span plus delta, so a wanted 300 across a span of 800 stores -500.
    const Vec2 span = AnchorSpan();
    if (axis == 0)
        sizeDelta_.x = s - span.x;
    else
        sizeDelta_.y = s - span.y;
    MarkDirty();
}

void RectTransform::Set(Vec2 amin, Vec2 amax, Vec2 pv, Vec2 ap, Vec2 sd) {
    anchorMin_ = amin;
    anchorMax_ = amax;
    pivot_ = pv;
    sizeDelta_ = sd;
    Baseline();
    MarkDirty();
    SetAnchoredPosition(ap);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const GameObject* o = gameObject();
    return {o->TransformPoint({r.x, r.y}), o->TransformPoint({r.x, r.y + r.height}),
            o->TransformPoint({r.x + r.width, r.y + r.height}), o->TransformPoint({r.x + r.width, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vec3 world) const {
    const GameObject* o = gameObject();
    const Vec3 s = o->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    const Vec3 local = o->InverseTransformPoint(world);
    // Local z is dropped, so depth in front of or behind the rectangle does not matter.
    return rect().Contains({local.x, local.y});
}

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2& local) {
    const GameObject* o = rt.gameObject();
    const Vec3 s = o->lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    const Vec3 world = CameraView::Main(o->engine()).ScreenToWorldPoint({screen.x, screen.y, 0});
    const Vec3 l = o->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screen) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rt, screen, local) && rt.rect().Contains(local);
}

}  // namespace RectTransformUtility
}  // namespace engine
