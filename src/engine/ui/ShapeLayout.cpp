// Shape-dependent placements and their re-application on a change of size.
#include "engine/ui/ShapeLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Stores a portrait and a landscape placement per object and applies the matching one when the
// frame changes. Refresh compares the current frame with applied_ and calls Apply, which places
// the objects and then runs arrange. Place and OnEnable clear applied_, so the next Refresh
// applies even at an unchanged size.
void ApplyPlacement(GameObject& object, const Placement& p) {
    auto* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) rt = object.AddComponent<RectTransform>();
    rt->Set(p.anchor, p.anchor, p.pivot, p.position, p.size);
    const Vec3 s = object.localScale();
    if (s.x != p.scale || s.y != p.scale) object.SetLocalScale({p.scale, p.scale, s.z});
}

void ShapeLayout::Place(GameObject* object, Placement portrait, Placement landscape) {
    if (object == nullptr) return;
    entries_.push_back({Handle<GameObject>(object), portrait, landscape});
    applied_.reset();
}

LayoutFrame ShapeLayout::Frame() const {
    LayoutFrame f;
    const auto* own = GetComponent<RectTransform>();
    if (own == nullptr) return f;
    const Rect r = own->rect();
    f.size = {r.width, r.height};
    f.area = r;
    RectTransform* edge = area.get();
    // The sums below take the anchors as shares of this rectangle, which holds only for a direct
    // child; otherwise the area stays the full rectangle.
    if (edge == nullptr || edge->gameObject() == nullptr || edge->gameObject()->parent() != gameObject()) return f;
    // The area's corners from its anchors in this rectangle and its offsets from them.
    const Vec2 lo{r.x + edge->anchorMin().x * r.width, r.y + edge->anchorMin().y * r.height};
    const Vec2 hi{r.x + edge->anchorMax().x * r.width, r.y + edge->anchorMax().y * r.height};
    // With r.y at -300, a lower anchor of 0 and a lower offset of 50, the area starts at -250.
    const Vec2 a = lo + edge->offsetMin();
    const Vec2 b = hi + edge->offsetMax();
    f.area = {a.x, a.y, b.x - a.x, b.y - a.y};
    return f;
}

void ShapeLayout::Refresh() {
    const LayoutFrame f = Frame();
    if (applied_ && applied_->size == f.size && applied_->area == f.area) return;
    Apply();
}

void ShapeLayout::Apply() {
    const LayoutFrame f = Frame();
    applied_ = f;
    // Entries whose object is gone are dropped first, because the loop below dereferences each
    // handle.
    std::erase_if(entries_, [](const Entry& e) { return !e.object; });
    // Landscape needs width above height, so a square takes the portrait placement.
    for (const Entry& e : entries_) ApplyPlacement(*e.object.get(), f.landscape() ? e.landscape : e.portrait);
    if (arrange) arrange(f);
}

void ShapeLayout::OnEnable() {
    engine().Service<Canvases>().AddLayout(this);
    applied_.reset();
}

void ShapeLayout::OnDisable() { engine().Service<Canvases>().RemoveLayout(this); }

}  // namespace engine
