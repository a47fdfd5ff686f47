// Mapping local rectangles to output pixels for drawing.
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Turns the local rectangles of canvas elements into output pixels for the renderer, and gives
// graphics their final colour and hit test. Positions pass through ToWindow, which flips y because
// screen y runs up and window y runs down: with a screen height of 1080 and an output scale of 2,
// screen y 1000 becomes 160. Textures keep their object's rotation, while solid fills use the
// upright bounds of the converted corners.
Vec2 UIDrawContext::ToWindow(Vec3 world) const {
    const Vec3 s = view.WorldToScreenPoint(world);
    return {s.x * outputScale.x, (view.screenSize.y - s.y) * outputScale.y};
}

void UIDrawContext::DrawTexture(const GameObject& object, const Texture& texture, const Rect& src, const Rect& local,
                                Color tint) const {
    if (tint.a <= 0 || local.width == 0 || local.height == 0) return;
    // Only the centre is transformed; an upright rectangle is built around it and the rotation is
    // passed on separately. Sizes are made positive, so a negative scale does not mirror the
    // picture.
    const Vec2 c = ToWindow(object.TransformPoint({local.x + local.width / 2, local.y + local.height / 2}));
    const Vec3 s = object.lossyScale();
    const float w = std::abs(local.width * s.x) * view.pixelsPerUnit * outputScale.x;
    const float h = std::abs(local.height * s.y) * view.pixelsPerUnit * outputScale.y;
    if (w < 0.01f || h < 0.01f) return;
    // World rotation is counter-clockwise with y up; the renderer turns clockwise on screen.
    renderer.Draw(texture, src, {c.x - w / 2, c.y - h / 2, w, h}, -object.rotation(), tint);
}

Rect UIDrawContext::WindowBounds(const GameObject& object, const Rect& local) const {
    // All four corners are needed: once the object is turned, any of them can be the outermost,
    // and the y flip swaps top and bottom.
    const Vec2 p[4] = {ToWindow(object.TransformPoint({local.x, local.y})),
                       ToWindow(object.TransformPoint({local.x + local.width, local.y})),
                       ToWindow(object.TransformPoint({local.x, local.y + local.height})),
                       ToWindow(object.TransformPoint({local.x + local.width, local.y + local.height}))};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void UIDrawContext::FillLocalRect(const GameObject& object, const Rect& local, Color c) const {
    if (c.a <= 0) return;
    const Rect r = WindowBounds(object, local);
    if (r.width < 0.01f || r.height < 0.01f) return;
    renderer.FillRect(r, c);
}

// Opacities multiply: a colour alpha of 0.8, a tint of 0.5 and a group of 0.5 draw at 0.2.
Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Raycast(Vec3 world) const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsWorldPoint(world);
}

void Graphic::Awake() {
    if (rectTransform() == nullptr) gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
