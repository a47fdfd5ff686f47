// Breaks a text into lines for SDL_ttf and draws them: one layout serves both measuring and drawing, so a
// measured size is always the size of the texture that is made.
#pragma once

#include "engine/backend/sdl/FontLocator.h"
#include "engine/platform/Renderer.h"

#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

// Open fonts of one face, one per pixel size and boldness, opened on first use.
class FontCache {
public:
    explicit FontCache(std::optional<FontFace> face);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool HasFace() const { return face_.has_value() && !openFailed_; }
    // nullptr when there is no usable face.
    TTF_Font* Get(float pixelSize, bool bold);

private:
    std::optional<FontFace> face_;
    bool openFailed_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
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
