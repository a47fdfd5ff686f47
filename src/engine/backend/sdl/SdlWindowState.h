// The desktop side of the game window: its icon, the size and position kept between runs, F11 full screen.
#pragma once

#include "engine/backend/sdl/WindowPlacement.h"

#include <SDL_events.h>

#include <filesystem>
#include <optional>

struct SDL_Window;

namespace engine {

class SdlWindowState {
public:
    // Where to open the window, from the stored rectangle and the displays SDL sees now.
    static WindowPlacement Initial(int defaultWidth, int defaultHeight);

    // Sets the window's icon from a PNG (a missing file leaves SDL's default, with one log line).
    SdlWindowState(SDL_Window* window, const std::optional<std::filesystem::path>& icon);
    ~SdlWindowState();
    SdlWindowState(const SdlWindowState&) = delete;
    SdlWindowState& operator=(const SdlWindowState&) = delete;

    // Follows moves and resizes into the settings, toggles full screen on F11. True when the event was
    // the F11 key, which nothing else should see.
    bool HandleEvent(const SDL_Event& event);
    void ToggleFullScreen();

private:
    void Remember();

    SDL_Window* window_;
};

}  // namespace engine
