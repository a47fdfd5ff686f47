// Canvas placement, the canvas registry and the layout pass.
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeLayout.h"
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Canvas::isRootCanvas() const {
    const GameObject* p = gameObject()->parent();
    return p == nullptr || p->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk doesn't stop at the first canvas found: each one higher up replaces it, so the
    // outermost wins. With no canvas above, the result is this canvas itself.
    for (GameObject* p = gameObject()->parent(); p != nullptr; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::ScreenSpace || !isRootCanvas()) {
        // A nested canvas takes its root's factor whatever its own renderMode says. The cast is
        // needed only because rootCanvas is not const.
        if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
        if (auto* s = GetComponent<CanvasScaler>()) return s->scaleFactor();
        return 1;
    }
    const float ppu = CameraView::Main(engine()).pixelsPerUnit;
    // The absolute value keeps the factor positive for a canvas mirrored in y. A world scale of
    // 0.01 at 100 pixels per unit gives 1 pixel per canvas unit.
    return std::abs(gameObject()->lossyScale().y) * ppu;
}

Vec2 Canvas::canvasSize() const {
    const float f = scaleFactor();
    // A factor of 0 would divide by zero, so the size then stays in pixels. A 1080 x 1920 window
    // at factor 0.5 is 2160 x 3840 canvas units.
    return engine().Service<Screen>().size() / (f > 0 ? f : 1);
}

void Canvas::ApplyPlacement() {
    if (!drivesOwnRect()) return;
    const CameraView view = CameraView::Main(engine());
    // At factor 1 and 100 pixels per world unit, k is 0.01, so 100 canvas units span one world
    // unit.
    const float k = scaleFactor() / view.pixelsPerUnit;  // world units per canvas unit
    GameObject* o = gameObject();
    if (o->parent() == nullptr) {
        o->SetLocalPosition({view.centre.x, view.centre.y, 0});
        o->SetLocalScale({k, k, 1});
        o->SetLocalRotation(0);
    } else {
        o->SetPosition({view.centre.x, view.centre.y, 0});
        const Vec3 ps = o->parent()->lossyScale();
        // Local scale is multiplied by the parent's, so dividing by that first leaves a world
        // scale of k: with k 0.01 under a parent scaled by 2, the local scale is 0.005. An axis
        // the parent scales to 0 takes k undivided.
        o->SetLocalScale({ps.x != 0 ? k / ps.x : k, ps.y != 0 ? k / ps.y : k, 1});
    }
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // A canvas is what makes a scene need drawing and pointer routing.
    engine().Service<UIRenderer>();
    engine().Service<EventSystem>();
    engine().Service<Canvases>().Add(this);
    // Placed at once, so code that runs before the next LayoutPass already finds the canvas over
    // the camera's view.
    ApplyPlacement();
}

void Canvas::OnDisable() { engine().Service<Canvases>().Remove(this); }

// --- registry ----------------------------------------------------------------------------------------

Canvases::Canvases(Engine& engine) {
    // Before input routing (hit tests need this frame's placement) and after the frame's motion.
    engine.AddPhaseHook(Phase::Input, [this] { LayoutPass(); });
    engine.AddPhaseHook(Phase::LateUpdate, [this] { LayoutPass(); });
}

void Canvases::Add(Canvas* c) {
    // Removing first keeps one entry per canvas and moves a canvas that is enabled again to the
    // end, which decides its place among equal sorting orders.
    Remove(c);
    canvases_.emplace_back(c);
}

void Canvases::Remove(Canvas* c) {
    // Entries whose canvas no longer exists are dropped here too, so the list cleans itself up
    // with each Add and Remove.
    std::erase_if(canvases_, [c](const Handle<Canvas>& h) { return !h || h.get() == c; });
}

void Canvases::AddLayout(ShapeLayout* l) {
    RemoveLayout(l);
    layouts_.emplace_back(l);
}

void Canvases::RemoveLayout(ShapeLayout* l) {
    std::erase_if(layouts_, [l](const Handle<ShapeLayout>& h) { return !h || h.get() == l; });
}

const std::vector<Canvas*>& Canvases::Ordered() {
    // The result is a member rebuilt on each call, so a caller still holding the reference sees
    // its list change when Ordered is called again.
    ordered_.clear();
    for (const auto& h : canvases_)
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) ordered_.push_back(c);
    // The sort must be stable to keep the enabling order among equals: A(1), B(0), C(0) become B,
    // C, A.
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return ordered_;
}

namespace {
void SyncTree(GameObject* o) {
    // The parent is synced before its children because their anchored rectangles depend on its
    // size. An inactive child is skipped with its whole subtree.
    if (auto* rt = o->GetComponent<RectTransform>()) rt->SyncLayout();
    for (const auto& child : o->children())
        if (child->activeSelf()) SyncTree(child.get());
}
}  // namespace

void Canvases::LayoutPass() {
    const std::vector<Canvas*>& canvases = Ordered();
    for (Canvas* c : canvases) c->ApplyPlacement();
    // Before the tree sync, so what a layout moved brings its children along in the same pass. A
    // layout's arrange step may enable or destroy layouts: walk a copy of the list.
    const std::vector<Handle<ShapeLayout>> layouts = layouts_;
    // An entry destroyed or disabled by an earlier layout in this walk is skipped. One enabled
    // during the walk is not in the copy and gets its first refresh in the next pass.
    for (const auto& h : layouts)
        if (ShapeLayout* l = h.get(); l != nullptr && l->isActiveAndEnabled()) l->Refresh();
    for (Canvas* c : canvases) SyncTree(c->gameObject());
}

}  // namespace engine
