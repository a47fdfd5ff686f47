// Text layout in a rectangle; the texture is made again only when text, style, scale or language change.
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Graphics.h"
#include "engine/ui/RectTransform.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Turns message ids into shown strings, measures them and draws them through a cached texture. New
// content or a new translator only marks the string as outdated; Refresh rebuilds it when it is
// next read or drawn. Draw renders a new texture when there is none or when the string, scaled
// font size, wrap width or box differs from what the last one was made for.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
// Anchors are numbered row by row, three to a row: value 5 gives row 1 and column 2, the middle
// right.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

Text::Translator& CurrentTranslator() {
    static Text::Translator translator;
    return translator;
}
// Refresh compares the number kept with each string to this one, so a single increment outdates
// them without a list of texts.
std::uint64_t generation = 1;

// Without a renderer (headless runs) sizes are estimated: wide (CJK) glyphs take a full em, others half.
Vec2 EstimateText(std::string_view s, float size, float lineSpacing, float wrap) {
    float line = 0, widest = 0;
    int lines = 1;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The UTF-8 lead byte gives the character's length. A sequence cut off at the end only
        // carries i past the size, which ends the loop.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        i += static_cast<size_t>(len);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        const float w = len >= 3 ? size : size * 0.55f;
        // Lines break between any two characters, not at words. Requiring line > 0 lets a glyph
        // wider than the wrap width stand on its own line instead of leaving an empty one before
        // it.
        if (wrap > 0 && line + w > wrap && line > 0) {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        }
        line += w;
    }
    widest = std::max(widest, line);
    // Two lines at size 20 and spacing 1 give 20 * 2 * 1.2 = 48.
    return {widest, size * (1 + (lines - 1) * lineSpacing) * 1.2f};
}
}  // namespace

void Text::SetTranslator(Translator translator) {
    CurrentTranslator() = std::move(translator);
    Retranslate();
}
void Text::Retranslate() { ++generation; }
std::uint64_t Text::translationGeneration() { return generation; }

namespace {
// gettext's key of an id in a context is "context\x04id"; without a translation the id alone shows.
std::string_view WithoutContext(std::string_view id) {
    const size_t mark = id.rfind('\x04');
    return mark == std::string_view::npos ? id : id.substr(mark + 1);
}
}  // namespace

std::string Text::Translate(std::string_view id) {
    const Translator& t = CurrentTranslator();
    // In gettext the empty id stands for the catalogue header, so it is not looked up.
    if (!t || id.empty()) return std::string(WithoutContext(id));
    auto shown = t(id);
    return shown ? std::move(*shown) : std::string(WithoutContext(id));
}

std::string TextContent::Shown() const {
    if (verbatim) return id;
    const std::string pattern = Text::Translate(id);
    // Plain messages skip formatting, so braces in them show as they are.
    if (!composed) return pattern;
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    // A ready-made shown form wins, then a translated message, then the raw value. They all reach
    // fmt as strings, so a numeric specifier such as {:d} throws and leads to the fallback below.
    for (const TextArg& a : args) store.push_back(a.shown ? *a.shown : a.message ? Text::Translate(a.value) : a.value);
    try {
        return fmt::vformat(pattern, store);
    } catch (const fmt::format_error&) {
        // A translation whose placeholders do not match: the original pattern still tells the player.
        const std::string original(WithoutContext(id));
        try {
            return fmt::vformat(original, store);
        } catch (const fmt::format_error&) {
            // If the original pattern fails too, it shows with its placeholders unfilled.
            return original;
        }
    }
}

std::string TextContent::Original() const {
    if (verbatim) return id;
    const std::string pattern(WithoutContext(id));
    if (!composed) return pattern;
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    // Raw values only, neither translated nor in their shown form, so the result does not depend
    // on the language.
    for (const TextArg& a : args) store.push_back(a.value);
    try {
        return fmt::vformat(pattern, store);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

void Text::SetContent(TextContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    shownValid_ = false;
}

void Text::Refresh() const {
    if (shownValid_ && shownGeneration_ == generation) return;
    shown_ = content_.Shown();
    shownGeneration_ = generation;
    shownValid_ = true;
}

const std::string& Text::text() const {
    Refresh();
    return shown_;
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
void Text::SetMinFitShare(float share) {
    // Clamping comes before the comparison, so repeated out-of-range values count as no change.
    // The lower bound also limits the shrinking in FittedPixelSize to about 49 steps.
    share = std::clamp(share, 0.05f, 1.f);
    if (share == minFitShare_) return;
    minFitShare_ = share;
    Invalidate();
}

TextStyle Text::StyleAt(float pixelsPerUnit, float fontSize) const {
    TextStyle st;
    st.pixelSize = fontSize * pixelsPerUnit;
    st.bold = bold_;
    st.lineSpacing = lineSpacing_;
    const int col = Column(alignment_);
    st.align = col == 0 ? TextStyle::Align::Left : col == 1 ? TextStyle::Align::Center : TextStyle::Align::Right;
    return st;
}

Vec2 Text::Measure(float wrapUnits) const {
    const std::string& s = text();
    if (s.empty()) return {};
    Renderer* r = engine().Service<Graphics>().renderer();
    if (r == nullptr) return EstimateText(s, fontSize_, lineSpacing_, wrapUnits);
    // Measured at a fixed 1:1 scale; text sizes scale linearly closely enough for layout.
    return r->MeasureText(s, StyleAt(1, fontSize_), wrapUnits);
}

float Text::preferredWidth() const { return Measure(0).x; }

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    // The height depends on the width only when wrapping; 0 means lines of unlimited length.
    return Measure(wrap_ && rt ? rt->rect().width : 0).y;
}

float Text::FittedPixelSize(Renderer& renderer, const Rect& box, float scale, float wrapPixels) const {
    const float full = fontSize_ * scale;
    if (minFitShare_ >= 1 || box.width <= 0 || box.height <= 0) return full;
    // Half a pixel of slack keeps rounding from shrinking text that just fits.
    const float boxW = box.width * scale + 0.5f, boxH = box.height * scale + 0.5f;
    auto fits = [&](float fontUnits) {
        // Reads shown_ directly, so the caller must have run Refresh, as Draw does.
        const Vec2 need = renderer.MeasureText(shown_, StyleAt(scale, fontUnits), wrapPixels);
        return need.x <= boxW && need.y <= boxH;
    };
    if (fits(fontSize_)) return full;
    // Steps of about 6%: few measures, and no two neighbouring sizes look alike.
    const float floor = fontSize_ * minFitShare_;
    float size = fontSize_;
    while (size > floor) {
        // Size 20 with a share of 0.5 tries 18.8, then about 17.7, and so on down to 10. The floor
        // is used even if the text still does not fit there.
        size = std::max(floor, size * 0.94f);
        if (fits(size)) break;
    }
    return size * scale;
}

void Text::Draw(const UIDrawContext& ctx) {
    Refresh();
    if (shown_.empty()) return;
    const Color c = DrawColor(ctx.groupAlpha);
    if (c.a <= 0) return;
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    const Rect box = rt->rect();
    const float scale = ctx.canvasScale;
    if (scale <= 0) return;
    // At least one pixel, because a width of 0 would turn wrapping off.
    const float wrapPixels = wrap_ ? std::max(1.f, box.width * scale) : 0.f;
    // The key holds the full font size, not the fitted one, so the repeated measuring in
    // FittedPixelSize runs only when an input has changed.
    if (!texture_ || textureText_ != shown_ || fontSize_ * scale != texturePixelSize_ ||
        wrapPixels != textureWrapPixels_ || box.width != textureBoxWidth_ || box.height != textureBoxHeight_) {
        const float pixelSize = FittedPixelSize(ctx.renderer, box, scale, wrapPixels);
        // StyleAt multiplies by the scale again, so the fitted pixel size is first turned back
        // into font units.
        texture_ = ctx.renderer.RenderText(shown_, StyleAt(scale, pixelSize / scale), wrapPixels);
        textureText_ = shown_;
        texturePixelSize_ = fontSize_ * scale;
        textureWrapPixels_ = wrapPixels;
        textureBoxWidth_ = box.width;
        textureBoxHeight_ = box.height;
        drawnFontSize_ = pixelSize / scale;
        ++renderCount_;
    }
    if (!texture_) return;
    // Back from pixels to canvas units: a texture 300 pixels wide at scale 1.5 covers 200 units.
    const float w = static_cast<float>(texture_->width) / scale;
    const float h = static_cast<float>(texture_->height) / scale;
    const int col = Column(alignment_), row = Row(alignment_);
    const float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
    // Y points up, so the upper row lines up the top edges. Text taller than the box then
    // overflows downwards, in the middle row both ways, and in the lower row upwards.
    const float y = row == 0 ? box.y + box.height - h : row == 1 ? box.y + (box.height - h) / 2 : box.y;
    const Rect src{0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
    ctx.DrawTexture(*gameObject(), *texture_, src, {x, y, w, h}, c);
}

}  // namespace engine
