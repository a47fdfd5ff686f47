// Where a bottom banner lies in the window, in window pixels (origin top left, y down): what the test
// display draws, what the screens keep their controls out of, and what the layout probe counts.
#pragma once

#include <algorithm>

struct BannerArea {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool empty() const { return width <= 0 || height <= 0; }

    // A full-width strip along the bottom edge, 50 density-independent pixels tall (the height of a
    // phone's anchored banner), but never more than 15 % of the window's height: a short landscape
    // window keeps most of its height for the game, as anchored adaptive banners do on devices.
    static BannerArea For(int windowWidth, int windowHeight, float dpi) {
        if (windowWidth <= 0 || windowHeight <= 0) return {};
        const float h = static_cast<float>(windowHeight);
        const float tall = std::clamp(std::min(dpi * 50.f / 160.f, h * 0.15f), 1.f, h);
        return {0, h - tall, static_cast<float>(windowWidth), tall};
    }
};
