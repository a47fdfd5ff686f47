// Where the window opens: the size and position of the last run when they still fit a display.
#pragma once

#include <optional>
#include <vector>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlacement {
    int width = 0, height = 0;
    // Unset: centred on the first display.
    std::optional<int> x, y;
};

// The stored rectangle, shrunk to the largest display, when enough of its top edge (where a window is
// grabbed) lies on some display; otherwise the stored size centred, or the default size when nothing
// sane is stored. A monitor unplugged since the last run must not leave the window out of reach.
WindowPlacement PlaceWindow(const std::optional<WindowRect>& stored, int defaultWidth, int defaultHeight,
                            const std::vector<WindowRect>& displays);

// The settings keys of the remembered rectangle, read and written through the engine's prefs.
struct StoredWindowRect {
    static std::optional<WindowRect> Load();
    static void Store(const WindowRect& rect);
};

}  // namespace engine
