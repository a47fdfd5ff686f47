// The engine's renderer over SDL_Renderer: pictures through SDL_image, texts through SDL_ttf.
#pragma once

#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/platform/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A texture made by an SdlRenderer. SDL frees a renderer's textures with it, so a texture that outlives
// its renderer (held by a component, say) must not free itself again; it watches the renderer's token.
// A picture from a file knows its size at once and gets its pixels when first drawn, from a decode
// begun on a worker thread when it was loaded, at the size the window shows it (never above the
// file's own); its width and height stay the file's, so source rectangles and borders keep their units.
class SdlTexture final : public Texture, public std::enable_shared_from_this<SdlTexture> {
public:
    // `opaque`: every pixel has full alpha, so an untinted draw may copy instead of blending.
    SdlTexture(SDL_Texture* texture, std::weak_ptr<void> rendererAlive, bool opaque = false);
    SdlTexture(int fileWidth, int fileHeight, std::string file, std::shared_ptr<PictureDecoder::Job> decode,
               std::weak_ptr<void> rendererAlive);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    // nullptr until a picture file's pixels have been made (or when they could not be).
    SDL_Texture* get() const { return texture_; }
    bool opaque() const { return opaque_; }
    // Texture pixels per picture pixel: below 1 for a picture decoded smaller than its file.
    float decodedScale() const { return decodedScale_; }
    // Changes whenever the pixels do, and is never reused: what frame comparison looks at.
    uint64_t serial() const { return serial_; }
    bool BelongsTo(const std::shared_ptr<void>& rendererAlive) const { return !owner_.owner_before(rendererAlive) && !rendererAlive.owner_before(owner_); }

private:
    friend class SdlRenderer;
    void Replace(SDL_Texture* texture, float decodedScale, bool opaque);

    SDL_Texture* texture_ = nullptr;
    std::weak_ptr<void> owner_;
    bool opaque_ = false;
    float decodedScale_ = 1;
    uint64_t serial_ = 0;
    std::string file_;                              // pictures from files: where to read them again
    std::shared_ptr<PictureDecoder::Job> decode_;   // until the first draw takes its pixels
    bool failed_ = false;                           // the file could not be read (logged once)
};

class SdlRenderer : public Renderer {
public:
    // Where frames go. An offscreen surface keeps its pixels after a frame. A window's back buffer may
    // be undefined once presented, so a window renderer copies each finished frame back only while
    // asked to keep it (runs that end with a screenshot).
    //
    // A frame's drawing is recorded and carried out at EndFrame, and only when it differs from the last
    // frame carried out (or the output was lost or resized): a frame stepped for a timer, a key or a
    // routine that changed nothing on screen costs no drawing and no present. Drawing outside a frame
    // happens at once.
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
    void SetPictureScale(float outputPixelsPerPicturePixel) override;

    // --- for the backends ------------------------------------------------------------------------------
    // A texture from pixels made in code (a surface in any format); nullptr with a log line on failure.
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface);
    // The window changed size (or lost its contents): the next frame is drawn at the new size.
    void OutputResized();
    // The output's pixels are gone (a window exposed again): the next frame is drawn even if unchanged.
    void Invalidate() { mustDraw_ = true; }
    // Frames carried out, and frames whose drawing was the same as the last one's and so left out.
    int64_t framesDrawn() const { return framesDrawn_; }
    int64_t framesUnchanged() const { return framesUnchanged_; }
    // Window mode: keep a copy of every finished frame so SaveScreenshot works after EndFrame.
    void SetKeepLastFrame(bool keep) {
        keepLastFrame_ = keep;
        if (keep && keptFrame_ == nullptr) mustDraw_ = true;  // an unchanged next frame is kept all the same
    }
    bool HasFinishedFrame() const { return frameFinished_; }
    SDL_Renderer* sdl() const { return renderer_; }
    // Whether a changed frame redraws only the areas that changed. On by default where the output keeps
    // its pixels from one frame to the next (SDL's software renderer on a window); a GPU renderer's back
    // buffer is undefined after a present, so it always draws whole frames, and so does an offscreen
    // surface unless asked (its frames are the screenshots tests compare).
    void SetRedrawChangedAreasOnly(bool on) { redrawChangedOnly_ = on; }
    // Output pixels the last frame carried out redrew: its width times height for a whole frame.
    int64_t pixelsLastRedrawn() const { return pixelsLastRedrawn_; }
    // A large resized picture cut at a changed area's edge may be sampled there up to a pixel off from
    // the rest of it. Once the screen is still, the window draws the last frame whole again, which
    // leaves it exactly as drawn at once; true when that was needed (and done).
    bool RedrawWholeIfSeamed();

private:
    // One recorded drawing call. The texture is held so that it lives until the frame is carried out.
    struct Command {
        enum class Kind { Picture, Fill, Clip, NoClip } kind = Kind::Fill;
        std::shared_ptr<const SdlTexture> texture;
        uint64_t serial = 0;
        Rect src, dst;
        float angle = 0;
        Color color;
        float pictureScale = 1;  // the renderer's picture scale when the call was made
        // Output pixels per picture pixel that the picture needs for this call, for its decode size: the
        // canvas scale, or more for a picture drawn larger than its own size. Small pieces of a picture
        // (nine-slice middles, stretched by design) ask no more than the canvas scale.
        float ShownScale() const {
            const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
            const float sw = src.width > 0 ? src.width : tw;
            const float sh = src.height > 0 ? src.height : th;
            if (sw * 2 < tw || sh * 2 < th || sw <= 0 || sh <= 0) return pictureScale;
            return std::max(pictureScale, std::min(std::abs(dst.width) / sw, std::abs(dst.height) / sh));
        }
        bool Same(const Command& o) const {
            return kind == o.kind && serial == o.serial && src == o.src && dst == o.dst && angle == o.angle &&
                   color == o.color;
        }
    };

    // The current output as an ARGB8888 surface (caller frees), nullptr with a log line on failure.
    SDL_Surface* ReadOutput(const std::string& purpose);
    // `made`, when given, is a streaming texture in the target surface's format made beforehand for these
    // pixels; it is used when its size fits and destroyed otherwise.
    SDL_Texture* MakeSdlTexture(SDL_Surface* surface, SDL_Texture* made = nullptr);
    bool SameAsLastFrame() const;
    // The output areas (whole pixels) in which this frame differs from the last one carried out; false
    // when the whole frame is to be drawn (another sequence of calls, or most of the output changed).
    bool FindDamage(std::vector<SDL_Rect>& damage) const;
    // The output pixels a recorded call can touch.
    SDL_Rect Bounds(const Command& c) const;
    // Whether a picture call is drawn resized (or turned) rather than copied pixel for pixel.
    bool Resampled(const Command& c) const;
    // Whether a resized picture of this frame is cut by one of the areas.
    bool CutsResampled(const std::vector<SDL_Rect>& areas) const;
    void CarryWhole();
    void CarryWithin(const SDL_Rect& area, bool clearFirst);
    void Present(const std::vector<SDL_Rect>* areas);
    bool FirstCoversOutput();
    void Carry(const Command& c);
    void DrawNow(const SdlTexture& texture, const Rect& src, const Rect& dst, float angleDegrees, Color tint);
    void FillNow(const Rect& dst, Color color);
    void ClipNow(const Rect* clip);
    // Gives a picture file's texture its pixels, or better ones when it is drawn larger than decoded.
    void Realize(const SdlTexture& texture, float wantedScale);
    PictureDecoder::Target PictureTarget(float scale) const;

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
    Color clear_;
    Color lastClear_;
    std::vector<Command> frame_;      // being recorded
    std::vector<Command> lastFrame_;  // the last one carried out
    bool mustDraw_ = true;
    bool redrawChangedOnly_ = false;
    // While drawing the changed areas: the one being drawn, which every clip is kept inside.
    const SDL_Rect* within_ = nullptr;
    std::vector<SDL_Rect> damage_;
    int64_t pixelsLastRedrawn_ = 0;
    bool seamed_ = false;
    int64_t framesDrawn_ = 0;
    int64_t framesUnchanged_ = 0;
    float pictureScale_ = 1;
    PictureDecoder decoder_;
};

}  // namespace engine
