// The page's canvas through SDL's emscripten video driver, stepped from requestAnimationFrame.
#include "engine/backend/web/BrowserBackend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

#include <SDL.h>
#include <emscripten.h>

namespace engine {
namespace {

// CSS's reference pixel is 1/96 inch; the device pixel ratio multiplies it.
constexpr float kCssDpi = 96;

void TurnCallback(void* backend) { static_cast<BrowserBackend*>(backend)->Turn(); }

int RenderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

BrowserBackend::BrowserBackend(Engine& engine, const BrowserOptions& options) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::ErrorF("the page's canvas cannot be drawn on: {}", SDL_GetError());
        return;
    }
    videoStarted_ = true;
    libraries_ = std::make_unique<SdlLibraries>();
    // Resizable: SDL then follows the canvas's CSS size (the page makes it fill the viewport), and with
    // high-dpi allowed its drawing buffer has the device's pixels.
    window_ = SDL_CreateWindow("滑行弹珠", 0, 0, 540, 960,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (window_ == nullptr) {
        Log::ErrorF("the page's canvas cannot be drawn on: {}", SDL_GetError());
        return;
    }
    // WebGL through SDL's GLES2 renderer: the only one of SDL's that draws at the device's pixels here
    // (the software one fills a buffer of the CSS size), and the one that scales pictures on the GPU.
    // Without WebGL the software renderer still draws, at the CSS size. SDL_RENDER_DRIVER may choose.
    SDL_Renderer* sdlRenderer = nullptr;
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen != nullptr && *chosen != '\0') {
        sdlRenderer = SDL_CreateRenderer(window_, -1, 0);
    } else if (const int gl = RenderDriverIndex("opengles2"); gl >= 0) {
        sdlRenderer = SDL_CreateRenderer(window_, gl, 0);
        if (sdlRenderer == nullptr) Log::WarningF("no WebGL ({}); drawing in software at the page's CSS size", SDL_GetError());
    }
    if (sdlRenderer == nullptr) sdlRenderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (sdlRenderer == nullptr) {
        Log::ErrorF("no renderer for the canvas: {}", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdlRenderer, &info) == 0) Log::InfoF("drawing with SDL's {} renderer", info.name);
    auto owned = std::make_unique<SdlRenderer>(sdlRenderer, std::make_unique<FontCache>(options.font),
                                               SdlRenderer::Mode::Window);
    owned->SetKeepLastFrame(options.keepLastFrame);
    renderer_ = owned.get();
    engine_.Service<Graphics>().SetRenderer(std::move(owned));
    engine_.Service<ApplicationService>().headless = false;
    controllers_ = std::make_unique<SdlGameControllers>();
    UpdateScreen();
}

BrowserBackend::~BrowserBackend() {
    if (running_) emscripten_cancel_main_loop();
    if (renderer_ != nullptr) {
        if (auto* g = engine_.FindService<Graphics>(); g != nullptr && g->renderer() == renderer_) g->SetRenderer(nullptr);
        renderer_ = nullptr;
    }
    controllers_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    libraries_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer* BrowserBackend::renderer() const { return renderer_; }

int64_t BrowserBackend::Run(const RunLimits&) {
    Log::Error("the browser runs the game frame by frame (BrowserBackend::Start), never in a blocking loop");
    return 0;
}

void BrowserBackend::Start(const RunLimits& limits, std::function<void(int64_t)> ended) {
    limits_ = limits;
    ended_ = std::move(ended);
    running_ = true;
    // 0 frames a second: the browser's animation frames. Not simulating an endless loop: Start returns,
    // and so does main, which leaves the runtime alive for the callbacks.
    emscripten_set_main_loop_arg(TurnCallback, this, 0, 0);
}

void BrowserBackend::Turn() {
    if (!running_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (closed_ || engine_.QuitRequested() || limits_.Reached(engine_, frames_)) {
        End();
        return;
    }
    const double now = clock_.Now();
    const double rate = engine_.Service<ApplicationService>().targetFrameRate;
    const auto decision = pacer_.Decide(now, engine_.SecondsUntilNextFrameNeeded(), rate, limits_.Any());
    // Not due: the next animation frame asks again (the page cannot sleep until an event).
    if (!decision.step) return;
    pacer_.Stepped(now);
    if (decision.afterIdle)
        engine_.StepAfterIdle(decision.frameSeconds);
    else
        engine_.Step(decision.frameSeconds);
    ++frames_;
    if (!firstFrameReported_ && renderer_->framesDrawn() > 0) {
        firstFrameReported_ = true;
        Log::Info("first frame drawn");
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
    if (engine_.QuitRequested() || limits_.Reached(engine_, frames_)) End();
}

void BrowserBackend::End() {
    if (!running_) return;
    running_ = false;
    emscripten_cancel_main_loop();
    Log::InfoF("{} frames stepped, {} drawn, {} unchanged and left out", frames_, renderer_->framesDrawn(),
               renderer_->framesUnchanged());
    // The callback may destroy this backend: nothing of it is touched after.
    auto ended = std::move(ended_);
    if (ended) ended(frames_);
}

void BrowserBackend::UpdateScreen() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_->sdl(), &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
    const float dpi = kCssDpi * static_cast<float>(emscripten_get_device_pixel_ratio());
    input_.SetPixelScale(static_cast<float>(pw) / static_cast<float>(ww), static_cast<float>(ph) / static_cast<float>(wh));
    input_.SetOutputSize(pw, ph);
    renderer_->OutputResized();
    engine_.Service<Screen>().Set(pw, ph, dpi);
    engine_.RequestFrame();
}

void BrowserBackend::OpenSoundOnFirstGesture(const SDL_Event& e) {
    // Browsers let a page sound only after the player has touched or typed; the audio context made
    // here is resumed by that gesture's own end (the link's autoResumeAudioContext).
    if (soundOpened_) return;
    if (e.type != SDL_FINGERDOWN && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_KEYDOWN) return;
    soundOpened_ = true;
    engine_.Service<AudioService>().OpenMixer();
}

void BrowserBackend::HandleEvent(const SDL_Event& e) {
    OpenSoundOnFirstGesture(e);
    if (controllers_ != nullptr && controllers_->HandleEvent(e, engine_.Service<Input>())) return;
    if (input_.Translate(e, engine_.Service<Input>())) return;
    if (e.type == SDL_QUIT) {
        closed_ = true;
    } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: UpdateScreen(); break;
            case SDL_WINDOWEVENT_EXPOSED:
                renderer_->Invalidate();
                engine_.RequestFrame();
                break;
            // A hidden tab is a paused application (the game saves there), a shown one resumes.
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: engine_.Service<ApplicationService>().NotifyPause(true); break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                engine_.Service<ApplicationService>().NotifyPause(false);
                renderer_->Invalidate();
                engine_.RequestFrame();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.Service<ApplicationService>().NotifyFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: engine_.Service<ApplicationService>().NotifyFocus(false); break;
            default: break;
        }
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        renderer_->OutputResized();
        engine_.RequestFrame();
    }
}

}  // namespace engine
