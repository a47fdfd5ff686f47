// Text layout in a rectangle; the texture is made again only when text, style or scale change.
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Measures text and draws it from a cached texture. Setters that change a value drop the texture
// through Invalidate, and the next visible Draw renders it again, then places it by the anchor's
// column and row. Measure serves the preferred sizes without touching that cache, asking the
// renderer or, if there is none, EstimateText.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
// Relies on TextAnchor listing three columns per row: LowerCenter is 7, so column 7 % 3 = 1 and
// row 7 / 3 = 2.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

// Without a renderer (headless runs) sizes are estimated: wide (CJK) glyphs take a full em, others half.
Vec2 EstimateText(std::string_view s, float size, float lineSpacing, float wrap) {
    float line = 0, widest = 0;
    int lines = 1;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The UTF-8 lead byte tells the sequence length, so the loop steps over whole characters:
        // 0xE4 starts a three-byte one.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        i += static_cast<size_t>(len);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        const float w = len >= 3 ? size : size * 0.55f;
        // The line > 0 test lets a glyph wider than the wrap width stand alone on its line instead
        // of adding an empty one. A wrap of 0 means no wrapping.
        if (wrap > 0 && line + w > wrap && line > 0) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    // Two lines at size 10 and spacing 1 give 10 * 2 * 1.2 = 24.
    return {widest, size * (1 + (lines - 1) * lineSpacing) * 1.2f};
}
}  // namespace

void Text::SetText(std::string_view utf8) {
    // Setting the same text again keeps the texture, so callers may do it every frame without a
    // new render.
    if (text_ == utf8) return;
    text_.assign(utf8);
    Invalidate();
}
void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Invalidate();
}
void Text::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    Invalidate();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Invalidate();
}
void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}
void Text::SetWrap(bool w) {
    if (w == wrap_) return;
    wrap_ = w;
    Invalidate();
}

TextStyle Text::StyleAt(float pixelsPerUnit) const {
    TextStyle st;
    // Canvas units become pixels here: size 36 at a scale of 2 renders at 72.
    st.pixelSize = fontSize_ * pixelsPerUnit;
    st.bold = bold_;
    st.lineSpacing = lineSpacing_;
    const int col = Column(alignment_);
    st.align = col == 0 ? TextStyle::Align::Left : col == 1 ? TextStyle::Align::Center : TextStyle::Align::Right;
    return st;
}

Vec2 Text::Measure(float wrapUnits) const {
    if (text_.empty()) return {};
    Renderer* r = engine().Service<Graphics>().renderer();
    if (r == nullptr) return EstimateText(text_, fontSize_, lineSpacing_, wrapUnits);
    // Measured at a fixed 1:1 scale; text sizes scale linearly closely enough for layout.
    return r->MeasureText(text_, StyleAt(1), wrapUnits);
}

float Text::preferredWidth() const { return Measure(0).x; }

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    // Without wrapping or a rectangle, 0 is passed and only explicit line breaks add height.
    return Measure(wrap_ && rt ? rt->rect().width : 0).y;
}

void Text::Draw(const UIDrawContext& ctx) {
    if (text_.empty()) return;
    const Color c = DrawColor(ctx.groupAlpha);
    if (c.a <= 0) return;
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Rect box = rt->rect();
    const float scale = ctx.canvasScale;
    if (scale <= 0) return;
    const float pixelSize = fontSize_ * scale;
    // Kept at 1 or more, because 0 stands for no wrapping and a collapsed box would otherwise turn
    // it off.
    const float wrapPixels = wrap_ ? std::max(1.f, box.width * scale) : 0.f;
    // Catches what the setters cannot see: a new canvas scale or a resized box. With wrapping off
    // the width stays 0, so resizing alone does not render again.
    if (!texture_ || pixelSize != texturePixelSize_ || wrapPixels != textureWrapPixels_) {
        texture_ = ctx.renderer.RenderText(text_, StyleAt(scale), wrapPixels);
        texturePixelSize_ = pixelSize;
        textureWrapPixels_ = wrapPixels;
        ++renderCount_;
    }
    if (!texture_) return;
    // Back from pixels to canvas units, the space of the box.
    const float w = static_cast<float>(texture_->width) / scale;
    const float h = static_cast<float>(texture_->height) / scale;
    const int col = Column(alignment_), row = Row(alignment_);
    // Text 40 wide centred in a box 100 wide at 0 starts at 30; text wider than the box sticks out
    // on the side away from its alignment, or on both when centred.
    const float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    // y grows upwards, so the upper row is the one that adds the box height.
    const float y = row == 0 ? box.y + box.height - h : row == 1 ? box.y + (box.height - h) / 2 : box.y;
    const Rect src{0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
    ctx.DrawTexture(*gameObject(), *texture_, src, {x, y, w, h}, c);
}

}  // namespace engine
