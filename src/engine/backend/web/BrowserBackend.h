// The browser's backend: SDL on the page's canvas, one loop turn per animation frame.
#pragma once

#include "engine/backend/Backend.h"
#include "engine/backend/FramePacer.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlGameControllers.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/time/Clock.h"

#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Window;

namespace engine {

class SdlRenderer;

struct BrowserOptions {
    PendingFace font;
    bool keepLastFrame = false;
};

// The page owns the loop: Start registers one turn per animation frame and returns at once, so that
// the browser can draw and deliver events; the turn that meets the end of the run stops the loop and
// calls `ended`. Everything the turns touch must outlive Start's caller (it lives on the heap).
class BrowserBackend final : public Backend {
public:
    BrowserBackend(Engine& engine, const BrowserOptions& options);
    ~BrowserBackend() override;
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    bool ok() const { return window_ != nullptr; }
    // There is no blocking loop in a page; the game is run through Start.
    int64_t Run(const RunLimits& limits) override;
    Renderer* renderer() const override;

    void Start(const RunLimits& limits, std::function<void(int64_t framesRun)> ended);
    // One turn: the events that came in, then a frame if one is due.
    void Turn();

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateScreen();
    void OpenSoundOnFirstGesture(const SDL_Event& event);
    void End();

    Engine& engine_;
    bool videoStarted_ = false;
    std::unique_ptr<SdlLibraries> libraries_;
    SDL_Window* window_ = nullptr;
    SdlRenderer* renderer_ = nullptr;  // owned by the Graphics service
    SdlInputTranslator input_;
    std::unique_ptr<SdlGameControllers> controllers_;
    FramePacer pacer_;
    SteadyClock clock_;
    RunLimits limits_;
    std::function<void(int64_t)> ended_;
    int64_t frames_ = 0;
    bool running_ = false;
    bool closed_ = false;
    bool soundOpened_ = false;
    bool firstFrameReported_ = false;
};

}  // namespace engine
