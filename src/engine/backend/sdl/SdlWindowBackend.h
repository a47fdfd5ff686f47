// The windowed backend: an SDL window with its renderer and input, and the paced frame loop.
#pragma once

#include "engine/backend/Backend.h"
#include "engine/backend/FramePacer.h"
#include "engine/backend/sdl/FontLocator.h"
#include "engine/backend/sdl/SdlGameControllers.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/backend/sdl/SdlWindowState.h"
#include "engine/prefs/RaiseRequest.h"
#include "engine/time/Clock.h"

#include <filesystem>

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

class SdlRenderer;

struct WindowOptions {
    // Half the portrait reference canvas (1080 x 1920), which fits most desktop screens.
    int width = 540;
    int height = 960;
    std::string title = "滑行弹珠";
    PendingFace font;  // may still be looked up; the renderer waits for it at its first text
    // Copy every finished frame back from the window, so a screenshot can be taken after the run.
    bool keepLastFrame = false;
    std::optional<std::filesystem::path> icon;  // PNG of the window icon
    // The data folder this game holds the lock of: a second start there brings this window to the front.
    std::optional<std::filesystem::path> raiseRequestsIn;
};

class SdlWindowBackend final : public Backend {
public:
    // Opens the window; check ok() (false, with one log line, when there is no display).
    SdlWindowBackend(Engine& engine, const WindowOptions& options);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    bool ok() const { return window_ != nullptr; }
    int64_t Run(const RunLimits& limits) override;
    Renderer* renderer() const override;

    // One pass of the loop: takes the waiting events and steps one frame if one is due. Returns 0, or
    // the seconds until a frame is due when none is (input may come sooner: WaitForEvents).
    double StepIfDue(bool keepStepping = false);
    // Sleeps until an event arrives (and handles it) or `seconds` have passed.
    void WaitForEvents(double seconds);

private:
    void HandleEvent(const SDL_Event& event);
    void UpdateScreen();
    bool CreateWindow(const WindowOptions& options);
    void ListenForRaiseRequests(const std::filesystem::path& dataDir);
    void Raise();

    Engine& engine_;
    bool videoStarted_ = false;
    std::unique_ptr<SdlLibraries> libraries_;
    SDL_Window* window_ = nullptr;
    SdlRenderer* renderer_ = nullptr;  // owned by the Graphics service
    SdlInputTranslator input_;
    std::unique_ptr<SdlWindowState> windowState_;
    std::unique_ptr<SdlGameControllers> controllers_;
    std::unique_ptr<RaiseListener> raiseListener_;
    uint32_t raiseEvent_ = 0;  // SDL's event type for a raise request; 0 when none was registered
    FramePacer pacer_;
    SteadyClock clock_;
    int64_t framesStepped_ = 0;
    bool closed_ = false;
    bool firstFrameReported_ = false;
};

}  // namespace engine
