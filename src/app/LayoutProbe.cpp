// Walks the top layer's controls and hit-tests their centre regions as a tap would meet them.
#include "app/LayoutProbe.h"

#include "engine/platform/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "services/ads/BannerArea.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBTools.h"
#include "ui/dialog/DialogController.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;

// Half a pixel either way is rounding, not a control off the edge.
constexpr float kSlack = 0.5f;

Rect WindowRect(const engine::RectTransform& rt, const engine::CameraView& view, float windowHeight) {
    const auto corners = rt.GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::Vec3& c : corners) {
        const engine::Vec3 s = view.WorldToScreenPoint(c);
        x0 = std::min(x0, s.x);
        x1 = std::max(x1, s.x);
        y0 = std::min(y0, windowHeight - s.y);
        y1 = std::max(y1, windowHeight - s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool TakesHits(const GameObject& o) {
    std::vector<engine::Graphic*> graphics;
    o.GetComponentsInChildren(graphics);
    return std::any_of(graphics.begin(), graphics.end(),
                       [](const engine::Graphic* g) { return g->raycastTarget && g->isActiveAndEnabled(); });
}

// The control a tap on `hit` reaches: the nearest live Selectable from the hit object upwards.
const GameObject* ControlOf(const GameObject* hit) {
    for (const GameObject* o = hit; o != nullptr; o = o->parent())
        if (auto* s = o->GetComponent<engine::Selectable>(); s != nullptr && s->isActiveAndEnabled()) return o;
    return nullptr;
}

bool HasControls(const GameObject& o) {
    std::vector<engine::Selectable*> selectables;
    o.GetComponentsInChildren(selectables);
    return std::any_of(selectables.begin(), selectables.end(), [](const engine::Selectable* s) { return s->IsInteractable(); });
}

// A screen's own modal panel (the editor's tile palette): a picture over the whole window that takes
// the hits and carries controls of its own; the one the hit test meets at the window's centre.
GameObject* ModalPanel(engine::Engine& engine, const engine::CameraView& view, float w, float h) {
    GameObject* hit = engine.Service<engine::EventSystem>().RaycastAt({w / 2, h / 2});
    for (GameObject* o = hit; o != nullptr; o = o->parent()) {
        auto* rt = o->GetComponent<engine::RectTransform>();
        auto* g = o->GetComponent<engine::Graphic>();
        if (rt == nullptr || g == nullptr || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const Rect r = WindowRect(*rt, view, h);
        if (r.x <= kSlack && r.y <= kSlack && r.x + r.width >= w - kSlack && r.y + r.height >= h - kSlack && HasControls(*o))
            return o;
    }
    return nullptr;
}

// The object whose subtree holds the top layer, or nullptr for the whole screen.
GameObject* TopLayer(engine::Engine& engine, const engine::CameraView& view, float w, float h) {
    // A modal panel lies over everything under it: a compliance panel or an ad's imitation over a
    // dialog, the editor's palette over its screen.
    if (GameObject* modal = ModalPanel(engine, view, w, h)) return modal;
    for (const char* panel : {"TKBPrivacyPolicy", "TKBAgeAppropriate"})
        if (GameObject* o = engine.Find(panel)) return o;
    if (const DialogController* dc = DialogController::instance.get())
        if (const Dialog* d = dc->current.get(); d != nullptr && d->gameObject()->activeInHierarchy())
            return d->gameObject();
    return nullptr;
}

}  // namespace

std::vector<ProbedControl> ProbeControls(engine::Engine& engine) {
    const auto& screen = engine.Service<engine::Screen>();
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    const Rect windowRect{0, 0, w, h};
    const engine::CameraView view = engine::CameraView::Main(engine);
    const auto& events = engine.Service<engine::EventSystem>();
    const AdmobController* ads = AdmobController::instance.get();
    const bool bannerShown = ads != nullptr && ads->IsBannerVisible();
    const BannerArea banner = BannerArea::For(screen.width(), screen.height(), screen.dpi());

    std::vector<engine::Selectable*> selectables;
    if (GameObject* layer = TopLayer(engine, view, w, h)) {
        layer->GetComponentsInChildren(selectables);
    } else {
        for (const auto& root : engine.roots()) {
            if (root->GetComponent<Dialog>() != nullptr || root->GetComponent<TKBTools>() != nullptr) continue;
            root->GetComponentsInChildren(selectables);
        }
    }

    std::vector<ProbedControl> out;
    for (engine::Selectable* s : selectables) {
        GameObject* o = s->gameObject();
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (rt == nullptr || o->IsDestroying() || !s->IsInteractable() || !TakesHits(*o)) continue;
        Rect r = WindowRect(*rt, view, h);
        for (const GameObject* a = o->parent(); a != nullptr; a = a->parent())
            if (auto* mask = a->GetComponent<engine::RectMask>(); mask != nullptr && mask->enabled())
                if (auto* mrt = a->GetComponent<engine::RectTransform>()) r = Intersect(r, WindowRect(*mrt, view, h));
        if (r.width <= 0 || r.height <= 0) continue;  // scrolled out of its view

        ProbedControl c{o->Path(), r};
        const Rect inside = Intersect(r, {-kSlack, -kSlack, w + 2 * kSlack, h + 2 * kSlack});
        c.offscreen = inside.width < r.width || inside.height < r.height;
        const std::array<engine::Vec2, 5> points{{{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}};
        for (const engine::Vec2& f : points) {
            const engine::Vec2 p{r.x + r.width * f.x, r.y + r.height * f.y};
            if (!windowRect.Contains(p)) continue;
            if ((bannerShown && banner.Contains(p.x, p.y)) || ControlOf(events.RaycastAt({p.x, h - p.y})) != o) {
                c.covered = true;
                break;
            }
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app
