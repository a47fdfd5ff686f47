// The offscreen renderer and the fixed-step loop of the headless backend.
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

#include <SDL.h>

namespace engine {

HeadlessBackend::HeadlessBackend(Engine& engine, const HeadlessOptions& options)
    : engine_(engine), options_(options) {
    engine_.Service<Screen>().Set(options_.width, options_.height, options_.dpi);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdlRenderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (sdlRenderer == nullptr) {
        Log::ErrorF("no offscreen renderer of {} x {}: {}; nothing is drawn", options_.width, options_.height,
                    SDL_GetError());
        if (surface != nullptr) SDL_FreeSurface(surface);
        return;
    }
    auto owned = std::make_unique<SdlRenderer>(sdlRenderer, std::make_unique<FontCache>(options_.font),
                                               SdlRenderer::Mode::Offscreen, surface);
    renderer_ = owned.get();
    engine_.Service<Graphics>().SetRenderer(std::move(owned));
}

HeadlessBackend::~HeadlessBackend() {
    // Fonts and textures go before SDL_ttf does.
    if (renderer_ != nullptr)
        if (auto* g = engine_.FindService<Graphics>(); g != nullptr && g->renderer() == renderer_) g->SetRenderer(nullptr);
}

Renderer* HeadlessBackend::renderer() const { return renderer_; }

int64_t HeadlessBackend::Run(const RunLimits& limits) {
    int64_t frames = 0;
    while (!engine_.QuitRequested() && !limits.Reached(engine_, frames)) {
        engine_.Step(options_.frameSeconds);
        ++frames;
    }
    return frames;
}

}  // namespace engine
