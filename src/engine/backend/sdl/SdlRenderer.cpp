// Drawing, texture making and screenshots of the SDL renderer.
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/StartTrace.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// SDL's software renderer cuts a float rectangle's position and size to whole pixels one by one: a piece
// from 219.9 to 859.8 becomes x 219, width 639 and stops before pixel 858, while its neighbour starts at
// 859, a seam between nine-slice pieces. Rounding the edges makes shared edges share the pixel boundary.
SDL_FRect PixelEdges(const Rect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    const float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool IsOpaque(SDL_Surface* s) { return PictureDecoder::IsOpaque(s); }

}  // namespace

namespace {
// Serials start at 1, so 0 never matches a texture.
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// A PNG file's size from its header, without decoding it.
bool PngSize(const std::string& file, uint32_t& width, uint32_t& height) {
    FileProblem problem;
    const auto head = ReadRegularFileStart(file, 24, problem);
    if (!head || head->size() < 24) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(head->data());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return std::memcmp(h, kSignature, 8) == 0 && PictureDecoder::DeclaredSize(h, head->size(), width, height);
}

// Pictures are decoded a little larger than asked, in steps, so that a picture drawn at slowly growing
// sizes (a dialog opening) is decoded again a few times at most.
float DecodeStep(float wanted) { return std::min(1.f, std::ceil(wanted * 16.f - 1e-3f) / 16.f); }

int DecoderThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)); }
}  // namespace

SdlTexture::SdlTexture(SDL_Texture* texture, std::weak_ptr<void> rendererAlive, bool opaque)
    : texture_(texture), owner_(std::move(rendererAlive)), opaque_(opaque), serial_(NextSerial()) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    width = w;
    height = h;
}

SdlTexture::SdlTexture(int fileWidth, int fileHeight, std::string file, std::shared_ptr<PictureDecoder::Job> decode,
                       std::weak_ptr<void> rendererAlive)
    : owner_(std::move(rendererAlive)), serial_(NextSerial()), file_(std::move(file)), decode_(std::move(decode)) {
    width = fileWidth;
    height = fileHeight;
}

SdlTexture::~SdlTexture() {
    if (texture_ != nullptr && !owner_.expired()) SDL_DestroyTexture(texture_);
}

void SdlTexture::Replace(SDL_Texture* texture, float decodedScale, bool opaque) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = texture;
    decodedScale_ = decodedScale;
    opaque_ = opaque;
    serial_ = NextSerial();
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontCache> fonts, Mode mode, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      fonts_(std::move(fonts)),
      mode_(mode),
      alive_(std::make_shared<char>(0)),
      decoder_(DecoderThreads()) {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

SdlRenderer::~SdlRenderer() {
    alive_.reset();
    // SDL frees every texture of the renderer with it.
    fonts_.reset();
    if (keptFrame_ != nullptr) SDL_FreeSurface(keptFrame_);
    SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

Vec2 SdlRenderer::OutputSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

SDL_Texture* SdlRenderer::MakeSdlTexture(SDL_Surface* surface, SDL_Texture* made) {
    // Drawing into our own surface: the texture takes the surface's pixel format, converted straight
    // into the texture's memory. SDL_CreateTextureFromSurface would keep the picture's format (RGB24,
    // ABGR), making a converted copy first for some and converting again on every draw for others.
    // Palette and colour-key pictures, whose transparency a plain pixel conversion loses, go SDL's way.
    if (surface_ != nullptr && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_HasColorKey(surface)) {
        const Uint32 format = surface_->format->format;
        int madeWidth = 0, madeHeight = 0;
        if (made != nullptr && (SDL_QueryTexture(made, nullptr, nullptr, &madeWidth, &madeHeight) != 0 ||
                                madeWidth != surface->w || madeHeight != surface->h)) {
            SDL_DestroyTexture(made);
            made = nullptr;
        }
        SDL_Texture* texture =
            made != nullptr ? made : SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
        made = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        if (texture != nullptr && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            const bool converted = (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0) &&
                                   SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                                     surface->pitch, format, pixels, pitch) == 0;
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            SDL_UnlockTexture(texture);
            if (converted) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                return texture;
            }
        }
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    if (made != nullptr) SDL_DestroyTexture(made);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture == nullptr) {
        Log::ErrorF("texture cannot be made: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = MakeSdlTexture(surface);
    if (texture == nullptr) return nullptr;
    return std::make_shared<SdlTexture>(texture, alive_, IsOpaque(surface));
}

std::shared_ptr<Texture> SdlRenderer::LoadPicture(const std::string& filePath) {
    uint32_t w = 0, h = 0;
    if (PngSize(filePath, w, h)) {
        // Its texture is made at the declared size while it decodes, so the size is judged here first.
        if (const std::string fault = PictureDecoder::SizeFault(w, h); !fault.empty()) {
            Log::ErrorF("picture {} cannot be read: {}", filePath, fault);
            return nullptr;
        }
        return std::make_shared<SdlTexture>(static_cast<int>(w), static_cast<int>(h), filePath,
                                            decoder_.Decode(filePath, PictureTarget(pictureScale_)), alive_);
    }
    // Not a PNG (or not readable): read it now, so a missing file is reported here.
    PictureDecoder::Prepared p = PictureDecoder::DecodeNow(filePath, {1, 0});
    if (p.surface == nullptr) {
        Log::ErrorF("picture {} cannot be read: {}", filePath, p.error);
        return nullptr;
    }
    auto texture = CreateTexture(p.surface);
    SDL_FreeSurface(p.surface);
    return texture;
}

PictureDecoder::Target SdlRenderer::PictureTarget(float scale) const {
    // The pixel format textures are made in: the offscreen surface's, or ARGB (which every SDL renderer
    // takes) for a window.
    const Uint32 format = surface_ != nullptr ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    return {DecodeStep(scale), format};
}

void SdlRenderer::SetPictureScale(float outputPixelsPerPicturePixel) {
    if (std::isfinite(outputPixelsPerPicturePixel) && outputPixelsPerPicturePixel > 0)
        pictureScale_ = std::min(1.f, outputPixelsPerPicturePixel);
}

void SdlRenderer::Realize(const SdlTexture& constTexture, float wantedScale) {
    // The pixels are made on first draw; the texture is shared, so this is its one mutable step.
    auto& t = const_cast<SdlTexture&>(constTexture);
    if (t.failed_ || t.file_.empty()) return;
    const float wanted = DecodeStep(wantedScale);
    if (t.texture_ != nullptr && (t.decodedScale_ >= 1 || wanted <= t.decodedScale_ * 1.1f)) return;
    PictureDecoder::Prepared p;
    SDL_Texture* made = nullptr;
    if (t.decode_) {
        // Still decoding: the texture it will fill is made while waiting (for a full-screen picture
        // that is 8 MB the kernel maps page by page) rather than after.
        if (surface_ != nullptr && !t.decode_->Finished()) {
            const float scale = t.decode_->target().scale;
            made = SDL_CreateTexture(renderer_, surface_->format->format, SDL_TEXTUREACCESS_STREAMING,
                                     PictureDecoder::ScaledSide(t.width, scale), PictureDecoder::ScaledSide(t.height, scale));
        }
        p = t.decode_->Take();
        t.decode_.reset();
        // Made ready for a smaller size than it is shown at (drawn larger than the canvas scale).
        if (p.surface != nullptr && wanted > p.scale * 1.1f) {
            SDL_FreeSurface(p.surface);
            p = PictureDecoder::DecodeNow(t.file_, PictureTarget(wanted));
        } else if (p.surface != nullptr && p.scale > wanted * 1.1f) {
            // Made ready while the window was larger: no more pixels are kept than are shown.
            const int w = PictureDecoder::ScaledSide(t.width, wanted);
            const int h = PictureDecoder::ScaledSide(t.height, wanted);
            if (SDL_Surface* smaller = PictureDecoder::Downscale(p.surface, w, h)) {
                SDL_FreeSurface(p.surface);
                p.surface = smaller;
                p.scale = static_cast<float>(w) / static_cast<float>(t.width);
            }
        }
    } else {
        p = PictureDecoder::DecodeNow(t.file_, PictureTarget(wanted));  // drawn larger than it was decoded
    }
    if (p.surface == nullptr) {
        if (made != nullptr) SDL_DestroyTexture(made);
        // Reported once: a picture that has pixels keeps drawing them, one without draws nothing.
        Log::ErrorF("picture {} cannot be read: {}", t.file_, p.error);
        t.failed_ = true;
        return;
    }
    // No copy of the pixels is kept once the texture has them; a larger size reads the file again.
    if (SDL_Texture* texture = MakeSdlTexture(p.surface, made))
        t.Replace(texture, p.scale, p.opaque);
    else
        t.failed_ = true;
    SDL_FreeSurface(p.surface);
}

std::shared_ptr<Texture> SdlRenderer::RenderText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TTF_Font* font = fonts_ ? fonts_->Get(style.pixelSize, style.bold) : nullptr;
    if (font == nullptr || utf8.empty()) return nullptr;
    SDL_Surface* surface = DrawTextLayout(font, LayOutText(font, utf8, style, wrapWidth), style);
    auto texture = CreateTexture(surface);
    if (surface != nullptr) SDL_FreeSurface(surface);
    return texture;
}

Vec2 SdlRenderer::MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TTF_Font* font = fonts_ ? fonts_->Get(style.pixelSize, style.bold) : nullptr;
    const TextLayout layout = LayOutText(font, utf8, style, wrapWidth);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

void SdlRenderer::OutputResized() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    mustDraw_ = true;
    if (keptFrame_ != nullptr) {
        SDL_FreeSurface(keptFrame_);
        keptFrame_ = nullptr;
    }
}

void SdlRenderer::BeginFrame(Color clear) {
    frame_.clear();
    clear_ = clear;
    inFrame_ = true;
}

void SdlRenderer::Draw(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees, Color tint) {
    const auto* sdlTexture = dynamic_cast<const SdlTexture*>(&texture);
    if (sdlTexture == nullptr || !sdlTexture->BelongsTo(alive_) || tint.a <= 0) return;
    if (!inFrame_) {
        Realize(*sdlTexture, pictureScale_);
        DrawNow(*sdlTexture, src, dst, angleDegrees, tint);
        return;
    }
    Command c{Command::Kind::Picture, sdlTexture->weak_from_this().lock(), sdlTexture->serial(), src, dst,
              angleDegrees, tint, pictureScale_};
    if (!c.texture) return;  // not held by a shared pointer: it could not be kept until EndFrame
    frame_.push_back(std::move(c));
}

void SdlRenderer::FillRect(const Rect& dst, Color color) {
    if (color.a <= 0) return;
    if (!inFrame_) {
        FillNow(dst, color);
        return;
    }
    frame_.push_back({Command::Kind::Fill, nullptr, 0, {}, dst, 0, color});
}

void SdlRenderer::SetClip(const Rect* clip) {
    if (!inFrame_) {
        ClipNow(clip);
        return;
    }
    if (clip == nullptr)
        frame_.push_back({Command::Kind::NoClip, nullptr, 0, {}, {}, 0, {}});
    else
        frame_.push_back({Command::Kind::Clip, nullptr, 0, {}, *clip, 0, {}});
}

void SdlRenderer::DrawNow(const SdlTexture& texture, const Rect& src, const Rect& dst, float angleDegrees, Color tint) {
    SDL_Texture* t = texture.get();
    if (t == nullptr) return;
    SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(t, Channel(tint.a));
    // Copying an opaque picture is much cheaper than blending it, for a software renderer above all.
    SDL_SetTextureBlendMode(t, texture.opaque() && tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // An empty source rectangle means the whole texture. Source rectangles are in the picture's own
    // pixels, which a picture decoded smaller has fewer of.
    const float k = texture.decodedScale();
    SDL_Rect s{static_cast<int>(std::lround(src.x * k)), static_cast<int>(std::lround(src.y * k)),
               static_cast<int>(std::lround(src.width * k)), static_cast<int>(std::lround(src.height * k))};
    const SDL_Rect* sp = (src.width > 0 && src.height > 0) ? &s : nullptr;
    const SDL_FRect d = PixelEdges(dst);
    if (d.w <= 0 || d.h <= 0) return;
    SDL_RenderCopyExF(renderer_, t, sp, &d, angleDegrees, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::FillNow(const Rect& dst, Color color) {
    // Opaque fills skip blending, which a software renderer does pixel by pixel.
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_FRect d = PixelEdges(dst);
    // A hairline thinner than a pixel still shows, as SDL draws it.
    d.w = std::max(d.w, 1.f);
    d.h = std::max(d.h, 1.f);
    SDL_RenderFillRectF(renderer_, &d);
}

void SdlRenderer::ClipNow(const Rect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the rectangle touches; an empty clip must still clip everything away, and SDL
    // reads a zero-sized rectangle as "no clip", so it becomes one pixel outside the output.
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    const int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderer::SameAsLastFrame() const {
    if (mustDraw_ || !(clear_ == lastClear_) || frame_.size() != lastFrame_.size()) return false;
    for (size_t i = 0; i < frame_.size(); ++i)
        if (!frame_[i].Same(lastFrame_[i])) return false;
    return true;
}

void SdlRenderer::Carry(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Picture:
            Realize(*c.texture, c.ShownScale());
            DrawNow(*c.texture, c.src, c.dst, c.angle, c.color);
            break;
        case Command::Kind::Fill: FillNow(c.dst, c.color); break;
        case Command::Kind::Clip: ClipNow(&c.dst); break;
        case Command::Kind::NoClip: ClipNow(nullptr); break;
    }
}

bool SdlRenderer::FirstCoversOutput() {
    // A screen's opaque background picture hides the clear colour entirely; clearing first would be
    // one more full pass over the output for nothing.
    if (frame_.empty() || frame_[0].kind != Command::Kind::Picture || frame_[0].color.a < 1 || frame_[0].angle != 0)
        return false;
    const Command& c = frame_[0];
    Realize(*c.texture, c.ShownScale());
    const SDL_FRect d = PixelEdges(c.dst);
    return c.texture->get() != nullptr && c.texture->opaque() && d.x <= 0 && d.y <= 0 &&
           d.x + d.w >= static_cast<float>(width_) && d.y + d.h >= static_cast<float>(height_);
}

void SdlRenderer::EndFrame() {
    inFrame_ = false;
    if (SameAsLastFrame()) {
        ++framesUnchanged_;
        frame_.clear();
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!FirstCoversOutput()) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(clear_.r), Channel(clear_.g), Channel(clear_.b), 255);
        SDL_RenderClear(renderer_);
    }
    for (const Command& c : frame_) Carry(c);
    // The serials are read again: a picture given pixels while drawing has a new one.
    for (Command& c : frame_)
        if (c.texture) c.serial = c.texture->serial();
    lastFrame_.swap(frame_);
    frame_.clear();
    lastClear_ = clear_;
    mustDraw_ = false;
    ++framesDrawn_;
    frameFinished_ = true;
    if (mode_ == Mode::Window && keepLastFrame_) {
        if (keptFrame_ != nullptr) SDL_FreeSurface(keptFrame_);
        keptFrame_ = ReadOutput("the frame is not kept for a screenshot");
    }
    SDL_RenderPresent(renderer_);
    StartTrace::MarkFirstFrame();
}

SDL_Surface* SdlRenderer::ReadOutput(const std::string& purpose) {
    // The output's size now, and a rectangle of that size: a window resized since the last resize event
    // (the window manager, the first fitting) would otherwise have SDL read more than the surface holds.
    int w = width_, h = height_;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) {
        Log::ErrorF("{}: {}", purpose, SDL_GetError());
        return nullptr;
    }
    const SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        Log::ErrorF("{}: the frame cannot be read back: {}", purpose, SDL_GetError());
        SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    if (!frameFinished_) {
        Log::ErrorF("screenshot {} not written: no frame has been drawn yet", pngPath);
        return false;
    }
    if (inFrame_) {
        Log::ErrorF("screenshot {} not written: asked for during a frame", pngPath);
        return false;
    }
    SDL_Surface* shot = nullptr;
    if (mode_ == Mode::Offscreen) {
        shot = ReadOutput("screenshot " + pngPath + " not written");
        if (shot == nullptr) return false;
    } else if (keptFrame_ == nullptr) {
        Log::ErrorF("screenshot {} not written: the window's frames are not kept", pngPath);
        return false;
    }
    const bool ok = IMG_SavePNG(shot != nullptr ? shot : keptFrame_, pngPath.c_str()) == 0;
    if (!ok) Log::ErrorF("screenshot {} not written: {}", pngPath, IMG_GetError());
    if (shot != nullptr) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
