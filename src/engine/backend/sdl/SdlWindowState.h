// The desktop side of the game window: icon, placement, minimum size and F11 full screen.
#pragma once

#include "engine/backend/sdl/WindowPlacement.h"

#include <SDL_events.h>

#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Window;

namespace engine {

// Its first size and place, the size and place kept between runs, the smallest readable size, and F11
// full screen with or without a window manager.
class SdlWindowState {
public:
    // The displays' usable areas (without panels and docks) as SDL sees them now.
    static std::vector<WindowRect> UsableAreas();
    // Where to open the window, before its frame is known: on a first start a title bar's worth is
    // allowed for.
    static WindowPlacement Initial(int defaultWidth, int defaultHeight);
    static constexpr WindowFrame kFrameGuess{32, 2, 4, 2};

    // Sets the window's icon from a PNG (a missing file leaves SDL's default, with one log line) and its
    // minimum size. `defaultWidth` x `defaultHeight` is what Initial was given.
    SdlWindowState(SDL_Window* window, const std::optional<std::filesystem::path>& icon, int defaultWidth,
                   int defaultHeight);
    ~SdlWindowState();
    SdlWindowState(const SdlWindowState&) = delete;
    SdlWindowState& operator=(const SdlWindowState&) = delete;

    // Follows moves and resizes into the settings, fits the window once its frame is known, raises a
    // size too small to read, toggles full screen on F11. True when the event was the F11 key, which
    // nothing else should see.
    bool HandleEvent(const SDL_Event& event);
    void ToggleFullScreen();
    bool fullScreen() const;
    // What the window manager draws around the window; unset where SDL cannot tell (no X11 window).
    std::optional<WindowFrame> Frame() const;
    WindowSize minimum() const { return minimum_; }

private:
    void Remember();
    void Settle();
    void KeepLegible();
    void SetMinimum(WindowFrame frame);
    // Moves the frame's top-left corner to (x, y) and the drawing area to `size`.
    void Apply(int x, int y, WindowSize size);

    SDL_Window* window_;
    int defaultWidth_, defaultHeight_;
    std::optional<WindowRect> startedFrom_;  // the stored rectangle this run opened with
    bool settled_ = false;
    WindowSize minimum_ = kLegibleMinimum;
    // Full screen made by hand: with no window manager nobody answers SDL's full-screen request.
    bool ownFullScreen_ = false;
    std::optional<WindowRect> windowed_;  // the last plain window's frame place and size
};

}  // namespace engine
