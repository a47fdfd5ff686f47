// Whether a screenshot shows a drawn screen: many colours, no colour covering nearly everything.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <string>

namespace e2e {

// Reduces a screenshot to its size, its number of colours and the share of the commonest one, from
// which Drawn judges whether a screen was painted. Summarise fills the struct; a picture that
// cannot be loaded keeps the defaults, and width 0 makes Drawn false.
struct PictureSummary {
    int width = 0, height = 0;
    size_t distinctColours = 0;
    double mostCommonShare = 1;  // share of pixels in the most common colour
    bool Drawn() const { return width > 0 && distinctColours > 200 && mostCommonShare < 0.9; }
};

inline PictureSummary Summarise(const std::string& png) {
    PictureSummary s;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded == nullptr) return s;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (img == nullptr) return s;
    s.width = img->w;
    s.height = img->h;
    std::map<Uint32, int> counts;
    for (int y = 0; y < img->h; ++y) {
        // Rows lie pitch bytes apart, which can be more than width times 4, so the step is taken
        // in bytes before the cast.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(img->pixels) + y * img->pitch);
        for (int x = 0; x < img->w; ++x) ++counts[row[x] & 0x00FFFFFFu];
    }
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    s.distinctColours = counts.size();
    s.mostCommonShare = static_cast<double>(most) / (static_cast<double>(img->w) * img->h);
    SDL_FreeSurface(img);
    return s;
}

}  // namespace e2e
