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
    SDL_RendererInfo info{};
    redrawChangedOnly_ = mode_ == Mode::Window && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
        mustDraw_ = true;  // pixels no recorded frame knows of: the next frame is drawn whole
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
        mustDraw_ = true;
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
        SDL_RenderSetClipRect(renderer_, within_);
        return;
    }
    // Whole pixels that the rectangle touches; an empty clip must still clip everything away, and SDL
    // reads a zero-sized rectangle as "no clip", so it becomes one pixel outside the output.
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    const int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (within_ != nullptr && !SDL_IntersectRect(&r, within_, &r)) r = SDL_Rect{};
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

namespace {
// Each changed area walks the whole frame again, so areas are few: two become one where that adds
// little to draw, and past this many they all become one.
constexpr size_t kMaxDamageAreas = 6;
// Past this share of the output changed, the whole frame is drawn.
constexpr double kDamageWholeShare = 0.5;

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

int64_t Area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b) {
    return Area(Union(a, b)) * 10 <= (Area(a) + Area(b)) * 11 + 2560;
}

// Adds an area, joining it with those it is worth joining (and those with each other in turn).
void AddDamage(std::vector<SDL_Rect>& list, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (size_t i = 0; i < list.size();) {
        if (WorthJoining(list[i], r)) {
            r = Union(r, list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    list.push_back(r);
}
}  // namespace

SDL_Rect SdlRenderer::Bounds(const Command& c) const {
    SDL_FRect d = PixelEdges(c.dst);
    if (c.kind == Command::Kind::Fill) {
        d.w = std::max(d.w, 1.f);
        d.h = std::max(d.h, 1.f);
    }
    if (c.kind == Command::Kind::Picture && std::fmod(c.angle, 360.f) != 0) {
        // Turned about its centre: anywhere within the circle through its corners.
        const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
        const float radius = std::hypot(d.w, d.h) / 2;
        d = {cx - radius, cy - radius, 2 * radius, 2 * radius};
    }
    // A pixel more on each side for SDL's own rounding of float rectangles.
    const int x0 = std::max(0, static_cast<int>(std::floor(d.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(d.y)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(d.x + d.w)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(d.y + d.h)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SdlRenderer::Resampled(const Command& c) const {
    if (std::fmod(c.angle, 360.f) != 0) return true;
    SDL_Texture* t = c.texture->get();
    int w = 0, h = 0;
    if (t == nullptr || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return true;
    const float k = c.texture->decodedScale();
    if (c.src.width > 0 && c.src.height > 0) {
        w = static_cast<int>(std::lround(c.src.width * k));
        h = static_cast<int>(std::lround(c.src.height * k));
    }
    const SDL_FRect d = PixelEdges(c.dst);
    return static_cast<float>(w) != d.w || static_cast<float>(h) != d.h;
}

bool SdlRenderer::FindDamage(std::vector<SDL_Rect>& damage) const {
    damage.clear();
    if (!redrawChangedOnly_ || mustDraw_ || !(clear_ == lastClear_) || frame_.size() != lastFrame_.size()) return false;
    for (size_t i = 0; i < frame_.size(); ++i) {
        const Command& now = frame_[i];
        const Command& before = lastFrame_[i];
        if (now.Same(before)) continue;
        // A changed clip changes what every later call shows; rather than follow it, draw the frame.
        if (now.kind != before.kind || now.kind == Command::Kind::Clip || now.kind == Command::Kind::NoClip) return false;
        AddDamage(damage, Bounds(before));
        AddDamage(damage, Bounds(now));
    }
    // SDL's scaler starts sampling a picture cut by the clip from the cut, not from the picture's own
    // edge, so a resized picture cut at an area's edge would be drawn up to a pixel shifted against the
    // rest of it: a seam. Areas take in such pictures whole, up to a size; a larger one (a background,
    // the board's frame) keeps such a seam, mostly in smooth parts, until the screen is still
    // (RedrawWholeIfSeamed).
    const int64_t wholeLimit = static_cast<int64_t>(width_) * height_ / 8;
    for (int pass = 0; pass < 4; ++pass) {
        bool grew = false;
        for (const Command& c : frame_) {
            if (c.kind != Command::Kind::Picture || !Resampled(c)) continue;
            const SDL_Rect b = Bounds(c);
            if (Area(b) > wholeLimit) continue;
            for (size_t k = 0; k < damage.size(); ++k) {
                SDL_Rect joined;
                if (SDL_IntersectRect(&b, &damage[k], &joined) && !SDL_RectEquals(&joined, &b)) {
                    AddDamage(damage, b);
                    grew = true;
                    break;
                }
            }
        }
        if (!grew) break;
    }
    if (damage.size() > kMaxDamageAreas) {
        SDL_Rect all = damage.front();
        for (const SDL_Rect& r : damage) all = Union(all, r);
        damage.assign(1, all);
    }
    int64_t area = 0;
    for (const SDL_Rect& r : damage) area += Area(r);
    return !damage.empty() && static_cast<double>(area) <= kDamageWholeShare * static_cast<double>(width_) * height_;
}

bool SdlRenderer::CutsResampled(const std::vector<SDL_Rect>& areas) const {
    for (const Command& c : frame_) {
        if (c.kind != Command::Kind::Picture || !Resampled(c)) continue;
        const SDL_Rect b = Bounds(c);
        for (const SDL_Rect& a : areas) {
            SDL_Rect cut;
            if (SDL_IntersectRect(&b, &a, &cut) && !SDL_RectEquals(&cut, &b)) return true;
        }
    }
    return false;
}

void SdlRenderer::CarryWhole() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!FirstCoversOutput()) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(clear_.r), Channel(clear_.g), Channel(clear_.b), 255);
        SDL_RenderClear(renderer_);
    }
    for (const Command& c : frame_) Carry(c);
    pixelsLastRedrawn_ = static_cast<int64_t>(width_) * height_;
}

bool SdlRenderer::RedrawWholeIfSeamed() {
    if (!seamed_ || inFrame_ || mustDraw_ || lastFrame_.empty()) return false;
    seamed_ = false;
    frame_.swap(lastFrame_);
    CarryWhole();
    frame_.swap(lastFrame_);
    ++framesDrawn_;
    if (mode_ == Mode::Window && keepLastFrame_) {
        if (keptFrame_ != nullptr) SDL_FreeSurface(keptFrame_);
        keptFrame_ = ReadOutput("the frame is not kept for a screenshot");
    }
    Present(nullptr);
    return true;
}

void SdlRenderer::CarryWithin(const SDL_Rect& area, bool clearFirst) {
    within_ = &area;
    SDL_RenderSetClipRect(renderer_, &area);
    if (clearFirst) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Channel(clear_.r), Channel(clear_.g), Channel(clear_.b), 255);
        SDL_RenderFillRect(renderer_, &area);
    }
    for (const Command& c : frame_) {
        if (c.kind == Command::Kind::Picture || c.kind == Command::Kind::Fill) {
            const SDL_Rect b = Bounds(c);
            if (!SDL_HasIntersection(&b, &area)) continue;
        }
        Carry(c);
    }
    within_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::Present(const std::vector<SDL_Rect>* areas) {
    // SDL's software renderer draws straight into the window's surface, and its present sends the whole
    // surface to the display; only the changed areas need to go.
    SDL_Window* window = mode_ == Mode::Window ? SDL_RenderGetWindow(renderer_) : nullptr;
    if (areas != nullptr && window != nullptr) {
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window, areas->data(), static_cast<int>(areas->size())) == 0) return;
    }
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::EndFrame() {
    inFrame_ = false;
    if (SameAsLastFrame()) {
        ++framesUnchanged_;
        frame_.clear();
        return;
    }
    const bool partial = FindDamage(damage_);
    if (partial) {
        const bool clearFirst = !FirstCoversOutput();
        pixelsLastRedrawn_ = 0;
        for (const SDL_Rect& area : damage_) {
            CarryWithin(area, clearFirst);
            pixelsLastRedrawn_ += Area(area);
        }
        seamed_ = seamed_ || CutsResampled(damage_);
    } else {
        CarryWhole();
        seamed_ = false;
    }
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
    Present(partial ? &damage_ : nullptr);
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
