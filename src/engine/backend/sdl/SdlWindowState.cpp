// Window icon, remembered placement and full screen over SDL.
#include "engine/backend/sdl/SdlWindowState.h"

#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/platform/Log.h"

#include <SDL.h>

#include <vector>

namespace engine {

WindowPlacement SdlWindowState::Initial(int defaultWidth, int defaultHeight) {
    std::vector<WindowRect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return PlaceWindow(StoredWindowRect::Load(), defaultWidth, defaultHeight, displays);
}

SdlWindowState::SdlWindowState(SDL_Window* window, const std::optional<std::filesystem::path>& icon) : window_(window) {
    if (icon) {
        // Read as every other picture is: never waiting on a FIFO, its size judged from its header first.
        const PictureDecoder::Prepared picture = PictureDecoder::DecodeNow(icon->string(), {1, 0});
        if (picture.surface != nullptr) {
            SDL_SetWindowIcon(window_, picture.surface);
            SDL_FreeSurface(picture.surface);
        } else {
            Log::WarningF("window icon {} not loaded: {}", icon->string(), picture.error);
        }
    }
    Remember();
}

// The last placement goes into the settings the shutdown flushes, whichever way the run ends.
SdlWindowState::~SdlWindowState() { Remember(); }

void SdlWindowState::Remember() {
    // Only the plain window's rectangle: a full-screen or maximised one is not the size to come back to.
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    if (r.width > 0 && r.height > 0) StoredWindowRect::Store(r);
}

void SdlWindowState::ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) Remember();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::WarningF("full screen cannot be switched: {}", SDL_GetError());
}

bool SdlWindowState::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
        if (e.key.repeat == 0) ToggleFullScreen();
        return true;
    }
    if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F11) return true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        Remember();
    return false;
}

}  // namespace engine
