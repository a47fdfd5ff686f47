// The engine's renderer over SDL_Renderer: pictures through SDL_image, texts through SDL_ttf.
#pragma once

#include "engine/backend/sdl/TextLayout.h"
#include "engine/platform/Renderer.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A texture made by an SdlRenderer. SDL frees a renderer's textures with it, so a texture that outlives
// its renderer (held by a component, say) must not free itself again; it watches the renderer's token.
class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, std::weak_ptr<void> rendererAlive);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    SDL_Texture* get() const { return texture_; }
    bool BelongsTo(const std::shared_ptr<void>& rendererAlive) const { return !owner_.owner_before(rendererAlive) && !rendererAlive.owner_before(owner_); }

private:
    SDL_Texture* texture_;
    std::weak_ptr<void> owner_;
};

class SdlRenderer final : public Renderer {
public:
    // How a frame reaches its output. A window's back buffer is undefined after presenting, so window
    // frames are drawn into a texture that is kept (for screenshots and for showing the frame again
    // when the window is uncovered) and copied to the window. An offscreen surface keeps its pixels.
    enum class Mode { Direct, KeptFrame };

    // Takes ownership of `renderer`, and of `surface` (its offscreen target) when given.
    SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontCache> fonts, Mode mode, SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // --- Renderer ----------------------------------------------------------------------------------
    Vec2 OutputSize() const override;
    std::shared_ptr<Texture> LoadPicture(const std::string& filePath) override;
    std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style, float wrapWidth) override;
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) override;
    void BeginFrame(Color clear) override;
    void Draw(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees, Color tint) override;
    void FillRect(const Rect& dst, Color color) override;
    void SetClip(const Rect* clip) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& pngPath) override;

    // --- for the backends ------------------------------------------------------------------------------
    // A texture from pixels made in code (a surface in any format); nullptr with a log line on failure.
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface);
    // The window changed size: the kept frame is remade at the new size on the next frame.
    void OutputResized();
    // Shows the last finished frame again (the window was uncovered) without drawing a new one.
    void PresentAgain();
    bool HasFinishedFrame() const { return frameFinished_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    bool EnsureKeptFrame();
    void CopyKeptFrameToWindow();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::unique_ptr<FontCache> fonts_;
    Mode mode_;
    std::shared_ptr<void> alive_;
    SDL_Texture* keptFrame_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool inFrame_ = false;
    bool frameFinished_ = false;
};

}  // namespace engine
