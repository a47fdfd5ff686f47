// Drawing pictures: simple, aspect-kept and nine-sliced.
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// Draws a sprite stretched over its rectangle, fitted to its proportions or cut into nine pieces,
// or a solid fill when there is no sprite. Draw chooses the path after leaving early for a fully
// transparent colour, and takes its target from DrawRect, so a sliced picture can be aspect-kept
// too. SetNativeSize resizes the rectangle itself, and does nothing without a sprite, a
// RectTransform or a positive source size.
void Image::SetNativeSize() {
    if (!sprite_ || rectTransform() == nullptr) return;
    const Rect src = sprite_->SourceRect();
    if (src.width <= 0 || src.height <= 0) return;
    rectTransform()->SetSizeWithCurrentAnchors(0, src.width);
    rectTransform()->SetSizeWithCurrentAnchors(1, src.height);
}

Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite_) return r;
    const Rect src = sprite_->SourceRect();
    // Keeps the aspect divisions below away from zero.
    if (src.width <= 0 || src.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float pictureAspect = src.width / src.height;
    // The spare space is shared out by the pivot. A square picture in a 200 by 100 rectangle with
    // pivot 0.5 gets w = 100, and x goes from -100 to -50; with pivot x 0 it would stay at the
    // left edge.
    if (r.width / r.height > pictureAspect) {
        const float w = r.height * pictureAspect;
        r.x += (r.width - w) * rt->pivot().x;
        r.width = w;
    } else {
        const float h = r.width / pictureAspect;
        r.y += (r.height - h) * rt->pivot().y;
        r.height = h;
    }
    return r;
}

void Image::Draw(const UIDrawContext& ctx) {
    const Color c = DrawColor(ctx.groupAlpha);
    if (c.a <= 0) return;
    if (!sprite_) {
        ctx.FillLocalRect(*gameObject(), DrawRect(), c);
        return;
    }
    Texture* tex = sprite_->Resolve(ctx.renderer);
    if (tex == nullptr) return;
    const Rect local = DrawRect();
    // A sliced image whose sprite has no border falls through to the plain draw.
    if (type == Type::Sliced && sprite_->HasBorder()) {
        DrawSliced(ctx, *tex, local, c);
        return;
    }
    ctx.DrawTexture(*gameObject(), *tex, sprite_->SourceRect(), local, c);
}

void Image::DrawSliced(const UIDrawContext& ctx, Texture& tex, Rect local, Color c) const {
    const Rect src = sprite_->SourceRect();
    // Borders are in texture pixels, drawn one pixel per canvas unit; a rectangle smaller than its
    // borders shrinks them proportionally.
    float l = sprite_->borderLeft, r = sprite_->borderRight, b = sprite_->borderBottom, t = sprite_->borderTop;
    // Borders of 30 and 30 in a width of 40 scale by 40/60 to 20 each, leaving no room for the
    // middle column. The second test avoids dividing by zero when the width is negative.
    if (l + r > local.width && l + r > 0) {
        const float k = local.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > local.height && b + t > 0) {
        const float k = local.height / (b + t);
        b *= k;
        t *= k;
    }
    // Columns and rows in local space (y up) and in texture space (y down: top first).
    const float lx[4] = {local.x, local.x + l, local.x + local.width - r, local.x + local.width};
    const float ly[4] = {local.y, local.y + b, local.y + local.height - t, local.y + local.height};
    // The source cuts use the unshrunk borders, so a squeezed edge still shows its whole border
    // picture.
    const float sx[4] = {src.x, src.x + sprite_->borderLeft, src.x + src.width - sprite_->borderRight, src.x + src.width};
    // Listed bottom first to match ly, so row 0 is the bottom in both. For a source 90 high at y 0
    // with borders bottom 20 and top 10 this is 90, 70, 10, 0, and row 0 reads from y 70, 20 high.
    const float sy[4] = {src.y + src.height, src.y + src.height - sprite_->borderBottom, src.y + sprite_->borderTop,
                         src.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const Rect dst{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            const Rect s{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            // A missing border gives an empty piece, and borders that overlap in the source give a
            // negative one; both are skipped.
            if (dst.width <= 0 || dst.height <= 0 || s.width <= 0 || s.height <= 0) continue;
            ctx.DrawTexture(*gameObject(), tex, s, dst, c);
        }
}

}  // namespace engine
