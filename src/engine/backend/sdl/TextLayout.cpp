// Line breaking and line drawing over SDL_ttf.
#include "engine/backend/sdl/TextLayout.h"

#include "engine/platform/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

size_t NextCodepoint(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

size_t ByteOffsetOfCodepoint(std::string_view s, int count) {
    size_t i = 0;
    for (int n = 0; n < count && i < s.size(); ++n) i = NextCodepoint(s, i);
    return i;
}

// Marks that must not open a line; the break moves one character back instead.
bool IsClosingPunctuation(std::string_view rest) {
    static constexpr std::string_view kMarks[] = {"，", "。", "！", "？", "、", "；", "：", "）", "」", "』", "》",
                                                  ",", ".", "!", "?", ";", ":", ")"};
    for (auto m : kMarks)
        if (rest.substr(0, m.size()) == m) return true;
    return false;
}

int LineWidth(TTF_Font* font, const std::string& line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

void BreakParagraph(TTF_Font* font, std::string_view paragraph, int wrap, std::vector<std::string>& out) {
    if (wrap <= 0 || paragraph.empty()) {
        out.emplace_back(paragraph);
        return;
    }
    std::string_view rest = paragraph;
    while (!rest.empty()) {
        const std::string candidate(rest);
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font, candidate.c_str(), wrap, &extent, &count);
        size_t cut = ByteOffsetOfCodepoint(rest, count);
        if (cut >= rest.size()) {
            out.emplace_back(rest);
            return;
        }
        if (cut == 0) cut = NextCodepoint(rest, 0);
        const size_t space = rest.substr(0, cut + 1).find_last_of(' ');
        if (space != std::string_view::npos && space > 0) {
            cut = space;
        } else if (IsClosingPunctuation(rest.substr(cut))) {
            // Pull the last character down with the mark, unless that would leave the line empty.
            size_t prev = 0;
            for (size_t i = 0; i < cut; i = NextCodepoint(rest, i)) prev = i;
            if (prev > 0) cut = prev;
        }
        std::string_view line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        out.emplace_back(line);
        rest.remove_prefix(cut);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
}

}  // namespace

FontCache::FontCache(std::optional<FontFace> face) : face_(std::move(face)) {}

FontCache::~FontCache() {
    if (font_ != nullptr) TTF_CloseFont(font_);
}

TTF_Font* FontCache::Get(float pixelSize, bool bold) {
    if (!HasFace()) return nullptr;
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (font_ == nullptr) {
        font_ = TTF_OpenFontIndex(face_->file.c_str(), size, face_->index);
        if (font_ == nullptr) {
            Log::ErrorF("font {} cannot be opened: {}; texts are not drawn", face_->file.string(), TTF_GetError());
            openFailed_ = true;
            return nullptr;
        }
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
        size_ = size;
    }
    if (size != size_) {
        if (TTF_SetFontSize(font_, size) != 0) {
            Log::ErrorF("font {} cannot be set to {} px: {}", face_->file.string(), size, TTF_GetError());
            return nullptr;
        }
        size_ = size;
    }
    if (bold != bold_) {
        TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        bold_ = bold;
    }
    return font_;
}

TextLayout LayOutText(TTF_Font* font, std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TextLayout layout;
    if (font == nullptr || utf8.empty()) return layout;
    const int wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth))) : 0;
    std::string_view rest = utf8;
    while (true) {
        const size_t nl = rest.find('\n');
        std::string_view paragraph = rest.substr(0, nl);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        BreakParagraph(font, paragraph, wrap, layout.lines);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    layout.lineStep = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
    for (const auto& line : layout.lines) {
        layout.lineWidths.push_back(LineWidth(font, line));
        layout.width = std::max(layout.width, layout.lineWidths.back());
    }
    layout.height = static_cast<int>(layout.lines.size() - 1) * layout.lineStep + TTF_FontHeight(font);
    return layout;
}

SDL_Surface* DrawTextLayout(TTF_Font* font, const TextLayout& layout, const TextStyle& style) {
    if (font == nullptr || layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) continue;
        SDL_Surface* line = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (line == nullptr) continue;
        int x0 = 0;
        if (style.align == TextStyle::Align::Center) x0 = (layout.width - layout.lineWidths[i]) / 2;
        if (style.align == TextStyle::Align::Right) x0 = layout.width - layout.lineWidths[i];
        const int y0 = static_cast<int>(i) * layout.lineStep;
        // Every pixel is white, so lines that overlap (spacing below 1) combine by the larger alpha;
        // a blended blit onto the transparent surface would darken the glyph edges.
        SDL_LockSurface(line);
        SDL_LockSurface(out);
        for (int y = 0; y < line->h; ++y) {
            const int oy = y0 + y;
            if (oy < 0 || oy >= out->h) continue;
            const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + y * line->pitch);
            auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + oy * out->pitch);
            for (int x = 0; x < line->w; ++x) {
                const int ox = x0 + x;
                if (ox < 0 || ox >= out->w) continue;
                const Uint32 a = std::max(src[x] >> 24, dst[ox] >> 24);
                dst[ox] = (a << 24) | 0x00FFFFFFu;
            }
        }
        SDL_UnlockSurface(out);
        SDL_UnlockSurface(line);
        SDL_FreeSurface(line);
    }
    return out;
}

}  // namespace engine
