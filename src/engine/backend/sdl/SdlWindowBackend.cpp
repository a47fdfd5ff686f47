// Window creation, event handling and the frame loop of the windowed backend.
#include "engine/backend/sdl/SdlWindowBackend.h"

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/time/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

constexpr float kDefaultDpi = 96;
// Nothing due for this long: the screen is still (a looping animation's next picture comes sooner).
constexpr double kStillSeconds = 0.25;

// SDL's own software renderer by default: the game draws flat 2D pictures, and only frames in which
// something changed, which the software renderer does in a few milliseconds at the window's size. A GL
// renderer would bring the GL driver along (on a machine without a GPU the whole of Mesa's software
// rasteriser and LLVM: tens of megabytes of private memory and a slower start) for nothing a player
// sees. SDL_RENDER_DRIVER=opengl (or any SDL renderer name) in the environment still chooses another.
SDL_Renderer* CreateSdlRenderer(SDL_Window* window) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    // The software renderer draws into the window's surface; SDL would otherwise show that surface
    // through a hidden GL renderer, loading the GL driver after all.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
    Log::WarningF("no accelerated renderer ({}); drawing in software", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Whether this machine can have a sound output at all: a sound card, a sound server's socket, or an
// audio driver chosen by hand. Without any, SDL's probing finds nothing after about a tenth of a second
// (its ALSA back end waits for its device-watch thread), and the first frame would wait for it.
bool SoundOutputPossible() {
    for (const char* chosen : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE"})
        if (const char* v = std::getenv(chosen); v != nullptr && *v != '\0') return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec) || std::filesystem::exists("/dev/dsp", ec)) return true;
    std::vector<std::filesystem::path> runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') runtime.emplace_back(dir);
    runtime.emplace_back("/run/user/" + std::to_string(::getuid()));
    for (const auto& dir : runtime)
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    return false;
}

}  // namespace

SdlWindowBackend::SdlWindowBackend(Engine& engine, const WindowOptions& options) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::ErrorF("no window can be opened: {} (run with --headless to play without a display)", SDL_GetError());
        return;
    }
    videoStarted_ = true;
    libraries_ = std::make_unique<SdlLibraries>();
    if (!CreateWindow(options)) return;
    SDL_Renderer* sdlRenderer = CreateSdlRenderer(window_);
    if (sdlRenderer == nullptr) {
        Log::ErrorF("no renderer for the window: {}", SDL_GetError());
        windowState_.reset();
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
    engine_.Service<Clipboard>().SetSystem({[](const std::string& text) {
                                                if (SDL_SetClipboardText(text.c_str()) == 0) return true;
                                                Log::WarningF("the text could not be put on the clipboard: {}", SDL_GetError());
                                                return false;
                                            },
                                            []() -> std::optional<std::string> {
                                                if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
                                                char* text = SDL_GetClipboardText();
                                                if (text == nullptr) return std::nullopt;
                                                std::string value(text);
                                                SDL_free(text);
                                                return value;
                                            }});
    if (SoundOutputPossible())
        engine_.Service<AudioService>().OpenMixer();
    else
        Log::Warning("No audio device (no sound card and no sound server); the game runs without sound");
    controllers_ = std::make_unique<SdlGameControllers>();
    if (options.raiseRequestsIn) ListenForRaiseRequests(*options.raiseRequestsIn);
    UpdateScreen();
}

bool SdlWindowBackend::CreateWindow(const WindowOptions& options) {
    // Placed by the frame's corner, which is how window managers read the place asked for at mapping.
    const WindowPlacement place = SdlWindowState::Initial(options.width, options.height);
    window_ = SDL_CreateWindow(options.title.c_str(), place.x.value_or(SDL_WINDOWPOS_CENTERED),
                               place.y.value_or(SDL_WINDOWPOS_CENTERED), place.width, place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        Log::ErrorF("no window can be opened: {} (run with --headless to play without a display)", SDL_GetError());
        return false;
    }
    windowState_ = std::make_unique<SdlWindowState>(window_, options.icon, options.width, options.height);
    return true;
}

void SdlWindowBackend::ListenForRaiseRequests(const std::filesystem::path& dataDir) {
    raiseEvent_ = SDL_RegisterEvents(1);
    if (raiseEvent_ == static_cast<uint32_t>(-1)) {
        raiseEvent_ = 0;
        return;
    }
    std::string problem;
    // The listener's thread only queues the request; the window is raised between frames.
    raiseListener_ = RaiseListener::Start(
        dataDir,
        [type = raiseEvent_] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        },
        problem);
    if (!raiseListener_) Log::InfoF("a second start will not bring this window to the front ({})", problem);
}

void SdlWindowBackend::Raise() {
    Log::Info("brought to the front by a second start");
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

SdlWindowBackend::~SdlWindowBackend() {
    // The renderer lives in the Graphics service but must go before its window and before SDL_ttf.
    if (renderer_ != nullptr) {
        if (auto* g = engine_.FindService<Graphics>(); g != nullptr && g->renderer() == renderer_) g->SetRenderer(nullptr);
        renderer_ = nullptr;
    }
    // The system clipboard goes with the video subsystem.
    if (auto* clipboard = engine_.FindService<Clipboard>()) clipboard->SetSystem({});
    raiseListener_.reset();
    controllers_.reset();
    windowState_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    libraries_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer* SdlWindowBackend::renderer() const { return renderer_; }

void SdlWindowBackend::UpdateScreen() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_->sdl(), &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return;
    float dpi = kDefaultDpi;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
    input_.SetPixelScale(static_cast<float>(pw) / static_cast<float>(ww), static_cast<float>(ph) / static_cast<float>(wh));
    input_.SetOutputSize(pw, ph);
    renderer_->OutputResized();
    engine_.Service<Screen>().Set(pw, ph, dpi);
    engine_.RequestFrame();
}

void SdlWindowBackend::HandleEvent(const SDL_Event& e) {
    if (raiseEvent_ != 0 && e.type == raiseEvent_) {
        Raise();
        return;
    }
    if (windowState_ != nullptr && windowState_->HandleEvent(e)) return;
    if (controllers_ != nullptr && controllers_->HandleEvent(e, engine_.Service<Input>())) return;
    if (input_.Translate(e, engine_.Service<Input>())) return;
    if (e.type == SDL_QUIT) {
        closed_ = true;
    } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(); break;
            // The window's contents are gone; an idle engine draws its frame again.
            case SDL_WINDOWEVENT_EXPOSED:
                renderer_->Invalidate();
                engine_.RequestFrame();
                break;
            case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: engine_.Service<ApplicationService>().NotifyPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: engine_.Service<ApplicationService>().NotifyPause(false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.Service<ApplicationService>().NotifyFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: engine_.Service<ApplicationService>().NotifyFocus(false); break;
            default: break;
        }
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        renderer_->OutputResized();
        engine_.RequestFrame();
    }
}

double SdlWindowBackend::StepIfDue(bool keepStepping) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (closed_) return 0;
    const double now = clock_.Now();
    const double rate = engine_.Service<ApplicationService>().targetFrameRate;
    const double until = engine_.SecondsUntilNextFrameNeeded();
    const auto decision = pacer_.Decide(now, until, rate, keepStepping);
    if (!decision.step) {
        // The screen stands still for a while: the picture is made exact where redrawing only what
        // changed may have left a seam.
        if (until >= kStillSeconds) renderer_->RedrawWholeIfSeamed();
        return decision.waitSeconds;
    }
    pacer_.Stepped(now);
    if (decision.afterIdle)
        engine_.StepAfterIdle(decision.frameSeconds);
    else
        engine_.Step(decision.frameSeconds);
    ++framesStepped_;
    // One line when the window first shows the game (the start-up bench waits for it).
    if (!firstFrameReported_ && renderer_->framesDrawn() > 0) {
        firstFrameReported_ = true;
        Log::Info("first frame drawn");
    }
    return 0;
}

void SdlWindowBackend::WaitForEvents(double seconds) {
    // Blocks in the display connection until input or the wake-up, costing nothing meanwhile; waking a
    // millisecond late beats spinning on the rest.
    const int ms = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) HandleEvent(event);
}

int64_t SdlWindowBackend::Run(const RunLimits& limits) {
    if (!ok()) return 0;
    const int64_t first = framesStepped_;
    while (!closed_ && !engine_.QuitRequested() && !limits.Reached(engine_, framesStepped_ - first)) {
        const double wait = StepIfDue(limits.Any());
        if (wait > 0) WaitForEvents(wait);
    }
    const int64_t frames = framesStepped_ - first;
    Log::InfoF("{} frames stepped, {} drawn, {} unchanged and left out", frames, renderer_->framesDrawn(),
               renderer_->framesUnchanged());
    return frames;
}

}  // namespace engine
