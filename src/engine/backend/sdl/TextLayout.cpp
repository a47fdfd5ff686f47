// Line breaking and line drawing over SDL_ttf.
#include "engine/backend/sdl/TextLayout.h"

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/StartTrace.h"

#include <SDL.h>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// TTF_OpenFont* leaves the size at this until Get asks for another (TextStyle's default size).
constexpr int kOpeningSize = 32;

// SDL_ttf makes every face in one FreeType library, which allows only one face to be made or freed at
// a time; each face on its own may be used beside the others.
std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

// The font file opened for SDL_ttf, which reads it through this stream into FreeType's own buffers as
// glyphs are needed: a mapping of the 20 MB collection would count every page FreeType reads as the
// game's own memory. Nullptr, with the reason, for anything but a non-empty regular file.
SDL_RWops* OpenFontFile(const std::filesystem::path& file, std::string& error) {
    FileProblem problem;
    const auto fd = OpenRegularFile(file, problem);
    if (!fd) {
        error = "it " + problem.reason;
        return nullptr;
    }
    struct stat st {};
    if (fstat(*fd, &st) != 0 || st.st_size <= 0 || st.st_size > INT_MAX) {
        close(*fd);
        error = "not a font file";
        return nullptr;
    }
    FILE* stream = fdopen(*fd, "rb");
    if (stream == nullptr) {
        error = std::error_code(errno, std::generic_category()).message();
        close(*fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        error = SDL_GetError();
        fclose(stream);
    }
    return source;
}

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

// One line in white with alpha, ARGB8888; nullptr for an empty line or no pixels. SDL_ttf already
// renders blended text in that format; the conversion is for a version that does not.
SDL_Surface* RenderLine(TTF_Font* font, const std::string& line) {
    if (line.empty()) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr || rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    return converted;
}

}  // namespace

// The worker's result: the font, or the lines saying why there is none.
struct FontCache::Opened {
    std::filesystem::path file;
    TTF_Font* font = nullptr;
    std::vector<std::string> problems;

    Opened() = default;
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    ~Opened() {
        if (font == nullptr) return;
        const std::lock_guard lock(FaceLock());
        TTF_CloseFont(font);
    }
};

FontCache::FontCache(PendingFace face)
    // Where no thread can be started, the opening runs at the first Get.
    : opening_(std::async(kBesideStart,
                          [face = std::move(face), owner = std::this_thread::get_id()] {
                              auto opened = Open(face);
                              // SDL frees its per-thread error text only for threads of its own.
                              if (std::this_thread::get_id() != owner) SDL_TLSCleanup();
                              return opened;
                          })) {}

FontCache::~FontCache() {
    // Taking over joins the worker before the font is closed, and a face that could not be had is
    // still reported when no text was ever asked for.
    TakeOver();
}

std::unique_ptr<FontCache::Opened> FontCache::Open(const PendingFace& pending) {
    auto opened = std::make_unique<Opened>();
    const FoundFace& found = pending.Wait();
    opened->problems = found.problems;
    if (!found.face) return opened;
    const FontFace& face = *found.face;
    opened->file = face.file;
    std::string error;
    SDL_RWops* source = OpenFontFile(face.file, error);
    if (source == nullptr) {
        opened->problems.push_back(
            fmt::format("font {} cannot be opened: {}; texts are not drawn", face.file.string(), error));
        return opened;
    }
    {
        const std::lock_guard lock(FaceLock());
        // Any size: Get sets the one asked for. SDL_ttf frees the source, also when the opening fails.
        opened->font = TTF_OpenFontIndexRW(source, 1, kOpeningSize, face.index);
    }
    if (opened->font == nullptr) {
        // SDL keeps its error text per thread: read it here, log it on the taking thread.
        opened->problems.push_back(
            fmt::format("font {} cannot be opened: {}; texts are not drawn", face.file.string(), TTF_GetError()));
        return opened;
    }
    TTF_SetFontHinting(opened->font, TTF_HINTING_LIGHT);
    // HarfBuzz loads its shaping tables, per script, and FreeType the face's glyph index the first time
    // a text is measured; doing that here keeps it off the first text on screen.
    for (const char* sample : {"中", "A"}) {
        int w = 0, h = 0;
        TTF_SizeUTF8(opened->font, sample, &w, &h);
    }
    return opened;
}

void FontCache::TakeOver() {
    if (!opening_.valid()) return;
    opened_ = opening_.get();
    StartTrace::Mark("font taken over");
    if (opened_->font != nullptr) size_ = kOpeningSize;
    for (const auto& line : opened_->problems) Log::Error(line);
    opened_->problems.clear();
}

bool FontCache::HasFace() {
    TakeOver();
    return opened_->font != nullptr;
}

TTF_Font* FontCache::Get(float pixelSize, bool bold) {
    if (!HasFace()) return nullptr;
    TTF_Font* font = opened_->font;
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (size != size_) {
        if (TTF_SetFontSize(font, size) != 0) {
            Log::ErrorF("font {} cannot be set to {} px: {}", opened_->file.string(), size, TTF_GetError());
            return nullptr;
        }
        size_ = size;
    }
    if (bold != bold_) {
        TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        bold_ = bold;
    }
    return font;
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
    SDL_Surface* first = RenderLine(font, layout.lines[0]);
    if (layout.lines.size() == 1 && first != nullptr && first->w == layout.width && first->h == layout.height) {
        // One line (most texts): SDL_ttf's own surface is the result once its pixels are made white, as
        // the copy below would make them; no second surface.
        SDL_LockSurface(first);
        for (int y = 0; y < first->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(first->pixels) + y * first->pitch);
            for (int x = 0; x < first->w; ++x) row[x] |= 0x00FFFFFFu;
        }
        SDL_UnlockSurface(first);
        return first;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) {
        if (first != nullptr) SDL_FreeSurface(first);
        return nullptr;
    }
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        SDL_Surface* line = i == 0 ? first : RenderLine(font, layout.lines[i]);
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
