// The canvas draw walk with canvas-group opacity and rectangle clipping.
#include "engine/ui/UIRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

UIRenderer::UIRenderer(Engine& engine) : engine_(engine) {
    engine.Service<Graphics>().AddDrawer(kDrawOrder, [this](Renderer& r) { Draw(r); });
}

void UIRenderer::Draw(Renderer& renderer) {
    const Vec2 screen = engine_.Service<Screen>().size();
    const Vec2 out = renderer.OutputSize();
    const Vec2 outputScale{screen.x > 0 ? out.x / screen.x : 1, screen.y > 0 ? out.y / screen.y : 1};
    const CameraView view = CameraView::Main(engine_);
    // Drawing never enables or disables canvases, so the registry's list can be walked directly.
    for (Canvas* canvas : engine_.Service<Canvases>().Ordered()) {
        UIDrawContext ctx{renderer, view, outputScale, 1, canvas->scaleFactor() * outputScale.y};
        // Pictures are authored at one pixel per canvas unit: the canvas scale is the size at which
        // the renderer needs this canvas's pictures, unless one is drawn larger than its own size.
        renderer.SetPictureScale(ctx.canvasScale);
        DrawNode(*canvas->gameObject(), ctx, std::nullopt);
    }
    renderer.SetClip(nullptr);
}

void UIRenderer::DrawNode(GameObject& object, UIDrawContext& ctx, const std::optional<Rect>& clip) {
    if (!object.activeSelf() || object.IsDestroying()) return;
    const float savedAlpha = ctx.groupAlpha;
    if (auto* g = object.GetComponent<CanvasGroup>(); g != nullptr && g->enabled())
        ctx.groupAlpha = g->ignoreParentGroups ? g->alpha() : ctx.groupAlpha * g->alpha();
    if (ctx.groupAlpha > 0) {
        for (const auto& c : object.components())
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->enabled() && !graphic->IsDestroying())
                graphic->Draw(ctx);
        std::optional<Rect> childClip = clip;
        auto* mask = object.GetComponent<RectMask>();
        auto* rt = object.GetComponent<RectTransform>();
        if (mask != nullptr && mask->enabled() && rt != nullptr) {
            childClip = Intersect(clip, ctx.WindowBounds(object, rt->rect()));
            ctx.renderer.SetClip(&*childClip);
        }
        if (!childClip || (childClip->width > 0 && childClip->height > 0))
            for (size_t i = 0; i < object.children().size(); ++i) DrawNode(*object.children()[i], ctx, childClip);
        if (childClip != clip) ctx.renderer.SetClip(clip ? &*clip : nullptr);
    }
    ctx.groupAlpha = savedAlpha;
}

}  // namespace engine
