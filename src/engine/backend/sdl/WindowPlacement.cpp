// Window placement rules and their settings keys.
#include "engine/backend/sdl/WindowPlacement.h"

#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>

namespace engine {
namespace {

// Decides the opening size and position from a remembered rectangle, and keeps that rectangle in
// PlayerPrefs under these four keys. Load yields nothing until a size has been stored, and
// PlaceWindow then falls back to the default size with no position. PlaceWindow itself reads no
// settings and asks no display, so its result depends on its arguments alone.
constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
constexpr const char* kWidth = "window_width";
constexpr const char* kHeight = "window_height";
// Smaller than this is no window a player meant to keep.
constexpr int kSmallestSide = 120;
// Pixels of the window's top strip that must lie on a display for the position to be kept.
constexpr int kGrabStrip = 32;
// Measured horizontally; vertically a single pixel of the strip is enough.
constexpr int kGrabOverlap = 64;

// Length shared by two half-open ranges: 0..100 and 80..200 give 20, and ranges that are apart
// give 0 rather than a negative number.
int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

}  // namespace

WindowPlacement PlaceWindow(const std::optional<WindowRect>& stored, int defaultWidth, int defaultHeight,
                            const std::vector<WindowRect>& displays) {
    WindowPlacement p{defaultWidth, defaultHeight, std::nullopt, std::nullopt};
    if (!stored || stored->width < kSmallestSide || stored->height < kSmallestSide) return p;
    p.width = stored->width;
    p.height = stored->height;
    int maxW = 0, maxH = 0;
    for (const WindowRect& d : displays) {
        maxW = std::max(maxW, d.width);
        maxH = std::max(maxH, d.height);
    }
    // With no displays known the stored size stays unclamped.
    if (maxW > 0 && maxH > 0) {
        p.width = std::min(p.width, maxW);
        p.height = std::min(p.height, maxH);
    }
    for (const WindowRect& d : displays) {
        const int across = Overlap(stored->x, stored->x + p.width, d.x, d.x + d.width);
        const int down = Overlap(stored->y, stored->y + kGrabStrip, d.y, d.y + d.height);
        // On a display 1920 wide at x 0, an 800 wide window at x 1900 shows 20 pixels and loses
        // its position; at x 1800 it shows 120 and keeps it.
        if (across >= std::min(kGrabOverlap, p.width) && down > 0) {
            p.x = stored->x;
            p.y = stored->y;
            break;
        }
    }
    return p;
}

std::optional<WindowRect> StoredWindowRect::Load() {
    if (!PlayerPrefs::HasKey(kWidth) || !PlayerPrefs::HasKey(kHeight)) return std::nullopt;
    return WindowRect{PlayerPrefs::GetInt(kX), PlayerPrefs::GetInt(kY), PlayerPrefs::GetInt(kWidth),
                      PlayerPrefs::GetInt(kHeight)};
}

void StoredWindowRect::Store(const WindowRect& r) {
    PlayerPrefs::SetInt(kX, r.x);
    PlayerPrefs::SetInt(kY, r.y);
    PlayerPrefs::SetInt(kWidth, r.width);
    PlayerPrefs::SetInt(kHeight, r.height);
}

}  // namespace engine
