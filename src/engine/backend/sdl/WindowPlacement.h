// Where the window opens and how small it may get, frame and all.
#pragma once

#include <optional>
#include <vector>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// What the window manager adds around the window's drawing area (title bar on top); all 0 without one.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const WindowFrame&) const = default;
    bool none() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct WindowPlacement {
    // The drawing area's size.
    int width = 0, height = 0;
    // The frame's top-left corner; unset: centred on the first display.
    std::optional<int> x, y;
};

// The smallest drawing area whose smallest texts stay readable: the 1080 x 1920 canvas at 0.35 (its
// 30-unit texts 10.5 px tall). With a title bar and a panel it still fits a 1366 x 768 screen.
inline constexpr WindowSize kLegibleMinimum{378, 672};

// The minimum size on this display: the legible one, unless even that would not fit the usable area
// with the frame (a small netbook screen), where fitting wins.
WindowSize MinimumWindowSize(const std::vector<WindowRect>& usable, WindowFrame frame);

// Where the window opens: the last run's frame when it still fits a display, else the default size
// fitted, frame and all, to the display's usable area.
// `usable`: each display's usable area (without panels and docks). The stored frame rectangle is kept
// when enough of its top edge (where a window is grabbed) lies on some display, its size shrunk to fit
// that display with the frame; otherwise the stored size (or the default when nothing sane is stored)
// fitted to the first display, keeping its shape, and centred there. Never below the minimum. A monitor
// unplugged since the last run must not leave the window out of reach.
WindowPlacement PlaceWindow(const std::optional<WindowRect>& stored, int defaultWidth, int defaultHeight,
                            const std::vector<WindowRect>& usable, WindowFrame frame);

// The settings keys of the remembered rectangle (the frame's place, the drawing area's size), read and
// written through the engine's prefs.
struct StoredWindowRect {
    static std::optional<WindowRect> Load();
    static void Store(const WindowRect& rect);
};

}  // namespace engine
