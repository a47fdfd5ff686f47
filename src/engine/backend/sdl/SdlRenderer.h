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
    // `opaque`: every pixel has full alpha, so an untinted draw may copy instead of blending.
    SdlTexture(SDL_Texture* texture, std::weak_ptr<void> rendererAlive, bool opaque = false);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    SDL_Texture* get() const { return texture_; }
    bool opaque() const { return opaque_; }
    bool BelongsTo(const std::shared_ptr<void>& rendererAlive) const { return !owner_.owner_before(rendererAlive) && !rendererAlive.owner_before(owner_); }

private:
    SDL_Texture* texture_;
    std::weak_ptr<void> owner_;
    bool opaque_;
};

class SdlRenderer : public Renderer {
public:
    // Where frames go. An offscreen surface keeps its pixels after a frame. A window's back buffer is
    // undefined once presented, so a window renderer copies each finished frame back only while asked
    // to keep it (runs that end with a screenshot): drawing into a kept texture instead would cost
    // every frame a second full-screen pass, which software GL (Xvfb) feels.
    enum class Mode { Offscreen, Window };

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
    // The window changed size (or lost its contents): the next frame is drawn at the new size.
    void OutputResized();
    // Window mode: keep a copy of every finished frame so SaveScreenshot works after EndFrame.
    void SetKeepLastFrame(bool keep) { keepLastFrame_ = keep; }
    bool HasFinishedFrame() const { return frameFinished_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    // The current output as an ARGB8888 surface (caller frees), nullptr with a log line on failure.
    SDL_Surface* ReadOutput(const std::string& purpose);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::unique_ptr<FontCache> fonts_;
    Mode mode_;
    std::shared_ptr<void> alive_;
    SDL_Surface* keptFrame_ = nullptr;  // Window mode: the last finished frame, while kept
    int width_ = 0;
    int height_ = 0;
    bool inFrame_ = false;
    bool frameFinished_ = false;
    bool keepLastFrame_ = false;
};

}  // namespace engine
