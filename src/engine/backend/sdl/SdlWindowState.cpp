// Window icon, remembered placement and full screen over SDL.
#include "engine/backend/sdl/SdlWindowState.h"

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace engine {
namespace {

// Our icon is a few kilobytes; a file this large is not an icon.
constexpr std::uintmax_t kMaxIconBytes = 8u << 20;

}  // namespace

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
        // Read here rather than by SDL_image, which would wait for ever on a FIFO in the icon's place.
        FileProblem problem;
        const auto bytes = ReadRegularFileBytes(*icon, kMaxIconBytes, problem);
        SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
        if (SDL_Surface* picture = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr) {
            SDL_SetWindowIcon(window_, picture);
            SDL_FreeSurface(picture);
        } else {
            Log::WarningF("window icon {} not loaded: {}", icon->string(), bytes ? IMG_GetError() : problem.reason);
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
