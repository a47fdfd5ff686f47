// Breaks a text into lines for SDL_ttf and draws them: one layout serves both measuring and drawing, so a
// measured size is always the size of the texture that is made.
#pragma once

#include "engine/backend/sdl/FontLocator.h"
#include "engine/platform/Renderer.h"

#include <SDL_ttf.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

// One open font of one face, switched to the asked pixel size and boldness on use. Opening the large
// CJK face parses its tables each time, which made one font per text size the bulk of start-up text
// cost; switching size only drops the glyph cache, and texts are drawn into textures once.
//
// The face is found and opened on a worker thread from construction on, so neither fontconfig nor the
// face's tables hold up the start; the first Get (or HasFace) waits for that, logs what went wrong and
// takes the font over, and from then on the font is used only by that thread (the owner's). SDL_ttf
// must be set up (TTF_Init) before a FontCache is made and stay up until it is gone.
class FontCache {
public:
    explicit FontCache(PendingFace face);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Whether a usable face was found and opened; waits for the opening.
    bool HasFace();
    // nullptr when there is no usable face. The font keeps the asked size and boldness until the next
    // Get, so use it before asking for another.
    TTF_Font* Get(float pixelSize, bool bold);

private:
    struct Opened;
    static std::unique_ptr<Opened> Open(const PendingFace& face);
    // Waits for the worker and logs what it found wrong; a no-op once done.
    void TakeOver();

    std::future<std::unique_ptr<Opened>> opening_;  // valid until taken over
    std::unique_ptr<Opened> opened_;
    int size_ = 0;
    bool bold_ = false;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int width = 0;
    int height = 0;
    int lineStep = 0;  // pixels from one line's top to the next's
};

// Lines break at '\n' and, with wrapWidth > 0, before the first character that would pass it: at the
// last space when the line has one (Latin words stay whole), anywhere otherwise (Chinese), never right
// before closing punctuation. A single character wider than the width still gets a line of its own.
TextLayout LayOutText(TTF_Font* font, std::string_view utf8, const TextStyle& style, float wrapWidth);

// White text with alpha on a transparent ARGB8888 surface of the layout's size; nullptr for no pixels.
SDL_Surface* DrawTextLayout(TTF_Font* font, const TextLayout& layout, const TextStyle& style);

}  // namespace engine
