// The offscreen renderer and the fixed-step loop of the headless backend.
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/Graphics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

#include <SDL.h>

#include <utility>

namespace engine {

// The offscreen SDL renderer that passes a frame's drawing through only when the backend wants its
// picture. It stays an SdlRenderer, so code that makes textures from its own surfaces keeps working.
class HeadlessRenderer final : public SdlRenderer {
public:
    HeadlessRenderer(const HeadlessBackend& backend, SDL_Renderer* renderer, std::unique_ptr<FontCache> fonts,
                     SDL_Surface* surface)
        : SdlRenderer(renderer, std::move(fonts), Mode::Offscreen, surface), backend_(backend) {}

    void BeginFrame(Color clear) override {
        drawing_ = backend_.FrameDrawn();
        if (drawing_) SdlRenderer::BeginFrame(clear);
    }
    void Draw(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees, Color tint) override {
        if (drawing_) SdlRenderer::Draw(texture, src, dst, angleDegrees, tint);
    }
    void FillRect(const Rect& dst, Color color) override {
        if (drawing_) SdlRenderer::FillRect(dst, color);
    }
    void SetClip(const Rect* clip) override {
        if (drawing_) SdlRenderer::SetClip(clip);
    }
    void EndFrame() override {
        if (drawing_) SdlRenderer::EndFrame();
        drawing_ = false;
    }

private:
    const HeadlessBackend& backend_;
    bool drawing_ = false;
};

HeadlessBackend::HeadlessBackend(Engine& engine, const HeadlessOptions& options)
    : engine_(engine), options_(options) {
    engine_.Service<Screen>().Set(options_.width, options_.height, options_.dpi);
    // The surface draws into memory of its own (SDL would zero a fresh 8 MB block on this thread).
    SDL_Surface* surface = nullptr;
    if (options_.width > 0 && options_.height > 0) {
        const int pitch = options_.width * 4;
        frame_ = std::make_unique<FrameMemory>(static_cast<size_t>(pitch) * static_cast<size_t>(options_.height));
        if (frame_->data() != nullptr)
            surface = SDL_CreateRGBSurfaceWithFormatFrom(frame_->data(), options_.width, options_.height, 32, pitch,
                                                         SDL_PIXELFORMAT_ARGB8888);
    }
    SDL_Renderer* sdlRenderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (sdlRenderer == nullptr) {
        Log::ErrorF("no offscreen renderer of {} x {}: {}; nothing is drawn", options_.width, options_.height,
                    SDL_GetError());
        if (surface != nullptr) SDL_FreeSurface(surface);
        return;
    }
    auto owned = std::make_unique<HeadlessRenderer>(*this, sdlRenderer, std::make_unique<FontCache>(options_.font),
                                                    surface);
    renderer_ = owned.get();
    engine_.Service<Graphics>().SetRenderer(std::move(owned));
}

HeadlessBackend::~HeadlessBackend() {
    // Fonts and textures go before SDL_ttf does.
    if (renderer_ != nullptr)
        if (auto* g = engine_.FindService<Graphics>(); g != nullptr && g->renderer() == renderer_) g->SetRenderer(nullptr);
}

Renderer* HeadlessBackend::renderer() const { return renderer_; }

bool HeadlessBackend::FrameDrawn() const {
    switch (options_.drawing) {
        case HeadlessDrawing::EveryFrame:
            return true;
        case HeadlessDrawing::Never:
            return false;
        case HeadlessDrawing::LastFrameOfRun:
            // Drawing comes after this frame's logic and clock advance, so the loop's stop test already
            // knows whether this frame is the last.
            return !running_ || engine_.QuitRequested() || running_->Reached(engine_, framesRun_ + 1);
    }
    return true;
}

int64_t HeadlessBackend::Run(const RunLimits& limits) {
    running_ = limits;
    framesRun_ = 0;
    while (!engine_.QuitRequested() && !limits.Reached(engine_, framesRun_)) {
        engine_.Step(options_.frameSeconds);
        ++framesRun_;
    }
    running_.reset();
    return framesRun_;
}

}  // namespace engine
