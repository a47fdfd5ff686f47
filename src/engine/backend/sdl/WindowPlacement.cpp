// Window placement rules and their settings keys.
#include "engine/backend/sdl/WindowPlacement.h"

#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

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
// Pixels of the frame's top strip that must lie on a display for the position to be kept.
constexpr int kGrabStrip = 32;
// Measured horizontally; vertically a single pixel of the strip is enough.
constexpr int kGrabOverlap = 64;

// Length shared by two half-open ranges: 0..100 and 80..200 give 20, and ranges that are apart
// give 0 rather than a negative number.
int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

// Room for the drawing area on a display once the frame is around it.
WindowSize Room(const WindowRect& d, WindowFrame f) {
    return {std::max(1, d.width - f.left - f.right), std::max(1, d.height - f.top - f.bottom)};
}

// `size` shrunk, keeping its shape, until it fits `room`.
WindowSize FitShape(WindowSize size, WindowSize room) {
    const double scale = std::min({1.0, static_cast<double>(room.width) / size.width,
                                   static_cast<double>(room.height) / size.height});
    if (scale >= 1.0) return size;
    return {std::max(1, static_cast<int>(std::floor(size.width * scale))),
            std::max(1, static_cast<int>(std::floor(size.height * scale)))};
}

WindowSize AtLeast(WindowSize size, WindowSize minimum) {
    return {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
}

// The frame's place along one axis: inside [lo, lo + room) when it fits, else at its start.
int Inside(int at, int length, int lo, int room) { return std::max(lo, std::min(at, lo + room - length)); }

}  // namespace

WindowSize MinimumWindowSize(const std::vector<WindowRect>& usable, WindowFrame frame) {
    WindowSize room{0, 0};
    for (const WindowRect& d : usable) {
        const WindowSize r = Room(d, frame);
        room = {std::max(room.width, r.width), std::max(room.height, r.height)};
    }
    if (room.width <= 0 || room.height <= 0) return kLegibleMinimum;
    return FitShape(kLegibleMinimum, room);
}

WindowPlacement PlaceWindow(const std::optional<WindowRect>& stored, int defaultWidth, int defaultHeight,
                            const std::vector<WindowRect>& usable, WindowFrame frame) {
    const bool sane = stored && stored->width >= kSmallestSide && stored->height >= kSmallestSide;
    const WindowSize minimum = MinimumWindowSize(usable, frame);
    const WindowSize wanted = sane ? WindowSize{stored->width, stored->height} : WindowSize{defaultWidth, defaultHeight};
    if (usable.empty()) {
        const WindowSize s = AtLeast(wanted, minimum);
        return {s.width, s.height, std::nullopt, std::nullopt};
    }
    if (sane) {
        for (const WindowRect& d : usable) {
            const WindowSize room = Room(d, frame);
            const WindowSize s = AtLeast({std::min(wanted.width, room.width), std::min(wanted.height, room.height)}, minimum);
            const int frameWidth = s.width + frame.left + frame.right;
            const int across = Overlap(stored->x, stored->x + frameWidth, d.x, d.x + d.width);
            const int down = Overlap(stored->y, stored->y + kGrabStrip, d.y, d.y + d.height);
            if (across >= std::min(kGrabOverlap, frameWidth) && down > 0) {
                // Sideways as the player left it (partly off the side is a choice); never with its
                // bottom row of buttons below the screen's edge.
                const int frameHeight = s.height + frame.top + frame.bottom;
                return {s.width, s.height, stored->x, Inside(stored->y, frameHeight, d.y, d.height)};
            }
        }
    }
    const WindowRect& d = usable.front();
    const WindowSize s = AtLeast(FitShape(wanted, Room(d, frame)), minimum);
    const int frameWidth = s.width + frame.left + frame.right;
    const int frameHeight = s.height + frame.top + frame.bottom;
    return {s.width, s.height, d.x + std::max(0, (d.width - frameWidth) / 2),
            d.y + std::max(0, (d.height - frameHeight) / 2)};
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
