// World pictures and their drawing order.
#include "engine/ui/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Physics2D.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

// Registers enabled sprite renderers with a service that draws them in sorted order through a
// callback given to Graphics. Each frame Draw filters the registered handles into drawList_, sorts
// it, resolves each texture and draws it over LocalBounds.
Rect SpriteRenderer::LocalBounds() const {
    if (!sprite_ || pixelsPerUnit <= 0) return {};
    const Rect src = sprite_->SourceRect();
    // A 200 pixel wide source at 100 pixels per unit is 2 units wide and spans -1 to 1.
    const float w = src.width / pixelsPerUnit, h = src.height / pixelsPerUnit;
    return {-w / 2, -h / 2, w, h};
}

void SpriteRenderer::OnEnable() { engine().Service<SpriteRenderers>().Add(this); }
void SpriteRenderer::OnDisable() { engine().Service<SpriteRenderers>().Remove(this); }

SpriteRenderers::SpriteRenderers(Engine& engine) : engine_(engine) {
    engine.Service<Graphics>().AddDrawer(kDrawOrder, [this](Renderer& r) { Draw(r); });
}

void SpriteRenderers::Add(SpriteRenderer* s) {
    // Removing first keeps a renderer from being listed, and so drawn, twice.
    Remove(s);
    sprites_.emplace_back(s);
}

void SpriteRenderers::Remove(SpriteRenderer* s) {
    // Also sweeps out handles whose renderer is gone.
    std::erase_if(sprites_, [s](const Handle<SpriteRenderer>& h) { return !h || h.get() == s; });
}

void SpriteRenderers::Draw(Renderer& renderer) {
    std::vector<SpriteRenderer*>& live = drawList_;
    live.clear();
    for (const auto& h : sprites_)
        if (SpriteRenderer* s = h.get(); s && s->isActiveAndEnabled() && s->sprite() && s->color.a > 0) live.push_back(s);
    if (live.empty()) return;
    std::stable_sort(live.begin(), live.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return TreeOrderBefore(a->gameObject(), b->gameObject());
    });
    const Vec2 screen = engine_.Service<Screen>().size();
    const Vec2 out = renderer.OutputSize();
    // The scale is output pixels per screen unit, 2 for a 1920 wide output on a 960 wide screen;
    // an empty screen falls back to 1.
    UIDrawContext ctx{renderer, CameraView::Main(engine_),
                      {screen.x > 0 ? out.x / screen.x : 1, screen.y > 0 ? out.y / screen.y : 1}};
    for (SpriteRenderer* s : live) {
        // Has to come before SourceRect and LocalBounds, since loading may supply the size they
        // use.
        Texture* tex = s->sprite()->Resolve(renderer);
        if (tex == nullptr) continue;
        ctx.DrawTexture(*s->gameObject(), *tex, s->sprite()->SourceRect(), s->LocalBounds(), s->color);
    }
}

}  // namespace engine
