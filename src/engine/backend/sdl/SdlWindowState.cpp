// Window icon, first placement, remembered placement, minimum size and full screen over SDL.
#include "engine/backend/sdl/SdlWindowState.h"

#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/platform/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::vector<WindowRect> SdlWindowState::UsableAreas() {
    std::vector<WindowRect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

WindowPlacement SdlWindowState::Initial(int defaultWidth, int defaultHeight) {
    // A stored rectangle was fitted with the real frame last time; a first start can only guess it.
    const std::optional<WindowRect> stored = StoredWindowRect::Load();
    return PlaceWindow(stored, defaultWidth, defaultHeight, UsableAreas(), stored ? WindowFrame{} : kFrameGuess);
}

SdlWindowState::SdlWindowState(SDL_Window* window, const std::optional<std::filesystem::path>& icon,
                               int defaultWidth, int defaultHeight)
    : window_(window), defaultWidth_(defaultWidth), defaultHeight_(defaultHeight),
      startedFrom_(StoredWindowRect::Load()) {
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
    SetMinimum(kFrameGuess);
    // Until the window manager has framed it, SDL reports the place asked for, which is the frame's.
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    if (r.width > 0 && r.height > 0) windowed_ = r;
    if (windowed_) StoredWindowRect::Store(*windowed_);
}

// The last placement goes into the settings the shutdown flushes, whichever way the run ends.
SdlWindowState::~SdlWindowState() {
    Remember();
    if (windowed_) StoredWindowRect::Store(*windowed_);
}

std::optional<WindowFrame> SdlWindowState::Frame() const {
    WindowFrame f;
    if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) return std::nullopt;
    return f;
}

bool SdlWindowState::fullScreen() const {
    return ownFullScreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindowState::SetMinimum(WindowFrame frame) {
    minimum_ = MinimumWindowSize(UsableAreas(), frame);
    SDL_SetWindowMinimumSize(window_, minimum_.width, minimum_.height);
}

void SdlWindowState::Remember() {
    // Only the plain window's rectangle: a full-screen or maximised one is not the size to come back to.
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (fullScreen() || (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    if (r.width <= 0 || r.height <= 0) return;
    // The frame's corner, which is what a window manager places when asked for a position at the
    // next start; the drawing area's corner would move the window down by the title bar every run.
    const WindowFrame f = Frame().value_or(WindowFrame{});
    r.x -= f.left;
    r.y -= f.top;
    windowed_ = r;
    StoredWindowRect::Store(r);
}

// Once the window manager has framed the window (or, with none, once it shows) its real frame is known:
// the first place and the minimum are worked out again with it, so the whole frame fits the screen.
void SdlWindowState::Settle() {
    settled_ = true;
    const WindowFrame frame = Frame().value_or(WindowFrame{});
    SetMinimum(frame);
    if (fullScreen()) return;
    const std::vector<WindowRect> usable = UsableAreas();
    if (usable.empty()) return;
    const WindowPlacement p = PlaceWindow(startedFrom_, defaultWidth_, defaultHeight_, usable, frame);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    const WindowRect now{x - frame.left, y - frame.top, w, h};
    const WindowRect wanted{p.x.value_or(now.x), p.y.value_or(now.y), p.width, p.height};
    if (now == wanted) return;
    Log::InfoF("window fitted to its frame: {}x{} at {},{}", wanted.width, wanted.height, wanted.x, wanted.y);
    Apply(wanted.x, wanted.y, {wanted.width, wanted.height});
}

void SdlWindowState::Apply(int x, int y, WindowSize size) {
    SDL_SetWindowSize(window_, size.width, size.height);
    // SDL places the drawing area once it knows the frame.
    const WindowFrame f = Frame().value_or(WindowFrame{});
    SDL_SetWindowPosition(window_, x + f.left, y + f.top);
    Remember();
}

// A window manager keeps to the minimum size; without one anybody may resize the window (xdotool,
// another program), and what is too small to read is raised back.
void SdlWindowState::KeepLegible() {
    if (fullScreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= minimum_.width && h >= minimum_.height) return;
    Log::InfoF("window size {}x{} is too small to read; raised to {}x{}", w, h, std::max(w, minimum_.width),
               std::max(h, minimum_.height));
    SDL_SetWindowSize(window_, std::max(w, minimum_.width), std::max(h, minimum_.height));
}

void SdlWindowState::ToggleFullScreen() {
    if (ownFullScreen_) {
        ownFullScreen_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        if (windowed_) Apply(windowed_->x, windowed_->y, {windowed_->width, windowed_->height});
        return;
    }
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) Remember();
    // No frame on a framed window: no window manager is running, and SDL's request would change its
    // idea of the size without changing the window. The window is made as large as its display instead.
    const std::optional<WindowFrame> frame = Frame();
    SDL_Rect display{};
    if (!full && frame && frame->none() && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
        ownFullScreen_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::WarningF("full screen cannot be switched: {}", SDL_GetError());
}

bool SdlWindowState::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
        if (e.key.repeat == 0) ToggleFullScreen();
        return true;
    }
    if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F11) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            if (!settled_) Settle();
            break;
        case SDL_WINDOWEVENT_MOVED: Remember(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            KeepLegible();
            Remember();
            break;
        default: break;
    }
    return false;
}

}  // namespace engine
