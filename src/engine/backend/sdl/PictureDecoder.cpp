// The decoding threads, the PNG reading and the alpha-weighted box downscale.
#include "engine/backend/sdl/PictureDecoder.h"

#include "engine/platform/RegularFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// No picture of ours comes near this; a file that claims more is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Largest pixel count read through stb_image (every side is within MAX_SIDE); beyond it SDL_image
// reads the picture, as it does other kinds.
constexpr uint64_t kMaxStbPixels = 32u << 20;

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// What a file's PNG chunks say before any pixel is decoded.
struct PngLayout {
    bool png = false;   // starts with the PNG signature
    std::string fault;  // why its chunks do not make a whole PNG; empty when they do
    int channels = 0;   // 3 or 4 for 8-bit RGB or RGBA without a colour key (tRNS); 0 for any other kind
};

// Walks every chunk: each must lie inside the file, the first must be a whole IHDR, and IEND must come.
// A cut or mangled file is reported here, before a decoder reads (or waits for) data that is not there.
PngLayout ReadLayout(const std::vector<unsigned char>& file) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngLayout layout;
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return layout;
    layout.png = true;
    if (file.size() < 8 + 25 || BigEndian32(file.data() + 8) != 13 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) {
        layout.fault = "no whole PNG header";
        return layout;
    }
    const unsigned char* ihdr = file.data() + 16;
    const uint32_t w = BigEndian32(ihdr), h = BigEndian32(ihdr + 4);
    const int depth = ihdr[8], colourType = ihdr[9];
    bool colourKey = false, pixels = false;
    size_t at = 8 + 25;
    for (;;) {
        if (file.size() - at < 12) {
            layout.fault = "the file ends before its last chunk";
            return layout;
        }
        const uint32_t length = BigEndian32(file.data() + at);
        const unsigned char* type = file.data() + at + 4;
        if (length > file.size() - at - 12) {
            layout.fault = "a chunk runs past the end of the file";
            return layout;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) pixels = true;
        if (std::memcmp(type, "tRNS", 4) == 0) colourKey = true;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + size_t{length};
    }
    if (!pixels) {
        layout.fault = "no pixel data";
        return layout;
    }
    constexpr uint32_t side = PictureDecoder::MAX_SIDE;
    if (w > 0 && h > 0 && w <= side && h <= side && uint64_t{w} * h <= kMaxStbPixels && depth == 8 &&
        (colourType == 2 || colourType == 6) && !colourKey)
        layout.channels = colourType == 6 ? 4 : 3;
    return layout;
}

// The channel shifts of a 32-bit format with 8-bit channels; false for any other format.
bool ChannelShifts(uint32_t format, int& r, int& g, int& b, int& a) {
    int bpp = 0;
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(format) || !SDL_PixelFormatEnumToMasks(format, &bpp, &rm, &gm, &bm, &am) || bpp != 32)
        return false;
    const auto shift = [](Uint32 mask, int& out) {
        for (int s = 0; s <= 24; s += 8)
            if (mask == (0xFFu << s)) {
                out = s;
                return true;
            }
        return false;
    };
    a = -1;
    return shift(rm, r) && shift(gm, g) && shift(bm, b) && (am == 0 || shift(am, a));
}

// The file's bytes; empty with `error` set when it cannot be read.
std::vector<unsigned char> ReadFile(const std::string& file, std::string& error) {
    FileProblem problem;
    auto bytes = ReadRegularFileBytes(file, kMaxFileBytes, problem);
    if (!bytes) {
        error = problem.kind == FileProblem::Kind::TooLarge ? "the file is too large for a picture"
                                                            : "the file " + problem.reason;
        return {};
    }
    if (bytes->empty()) error = "the file is empty";
    return std::move(*bytes);
}

// Whether SDL frees a surface's own pixels with the C library's free (SDL's allocator not replaced),
// so that a buffer stb_image allocated with malloc can become a surface's own pixels.
bool SdlFreesWithLibcFree() {
    SDL_malloc_func m0 = nullptr, m1 = nullptr;
    SDL_calloc_func c0 = nullptr, c1 = nullptr;
    SDL_realloc_func r0 = nullptr, r1 = nullptr;
    SDL_free_func f0 = nullptr, f1 = nullptr;
    SDL_GetOriginalMemoryFunctions(&m0, &c0, &r0, &f0);
    SDL_GetMemoryFunctions(&m1, &c1, &r1, &f1);
    return f0 != nullptr && f0 == f1;
}

// An 8-bit RGB or RGBA PNG through stb_image, written straight in `format` (a 32-bit format with
// 8-bit channels). Opaque from the file's colour type, or from the alphas seen while writing. stb_image
// writes four bytes a pixel, which are rearranged where they are into the format, and the surface
// takes that buffer over: a 1080 x 1920 background then costs one 8 MB block, not two.
PictureDecoder::Prepared DecodeTrueColour(const std::vector<unsigned char>& file, int channels, uint32_t format) {
    PictureDecoder::Prepared p;
    int w = 0, h = 0, fileChannels = 0;
    unsigned char* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &fileChannels, 4);
    if (pixels == nullptr) {
        const char* why = stbi_failure_reason();
        p.error = std::string("not a readable PNG (") + (why != nullptr ? why : "unknown fault") + ")";
        return p;
    }
    int rs = 16, gs = 8, bs = 0, as = 24;
    ChannelShifts(format, rs, gs, bs, as);
    const Uint32 opaqueAlpha = as >= 0 ? 0xFFu << as : 0;
    unsigned allAlpha = 0xFF;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    auto* words = reinterpret_cast<Uint32*>(pixels);  // stb_image's buffers come from malloc: aligned for it
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* in = pixels + i * 4;
        const Uint32 r = in[0], g = in[1], b = in[2], a = in[3];
        if (channels == 3) {
            words[i] = opaqueAlpha | (r << rs) | (g << gs) | (b << bs);
        } else {
            allAlpha &= a;
            words[i] = (r << rs) | (g << gs) | (b << bs) | (as >= 0 ? a << as : 0);
        }
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, format);
    if (s == nullptr) {
        stbi_image_free(pixels);
        p.error = SDL_GetError();
        return p;
    }
    if (SdlFreesWithLibcFree()) {
        s->flags &= ~static_cast<Uint32>(SDL_PREALLOC);  // SDL_FreeSurface frees the pixels from now on
    } else {
        SDL_Surface* own = SDL_ConvertSurfaceFormat(s, format, 0);  // a copy in SDL's own memory
        SDL_FreeSurface(s);
        stbi_image_free(pixels);
        if (own == nullptr) {
            p.error = SDL_GetError();
            return p;
        }
        s = own;
    }
    p.surface = s;
    p.opaque = channels == 3 || allAlpha == 0xFF;
    return p;
}

}  // namespace

PictureDecoder::Job::~Job() {
    if (result_.surface != nullptr) SDL_FreeSurface(result_.surface);
}

PictureDecoder::Prepared PictureDecoder::Job::Take() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_; });
    Prepared r = std::move(result_);
    result_.surface = nullptr;
    return r;
}

bool PictureDecoder::Job::Finished() {
    std::lock_guard lock(mutex_);
    return finished_;
}

void PictureDecoder::Job::Finish(Prepared result) {
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        finished_ = true;
    }
    done_.notify_all();
}

PictureDecoder::PictureDecoder(int threads) : threadCount_(std::max(1, threads)) {}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (SDL_Thread* t : threads_) SDL_WaitThread(t, nullptr);
    // Jobs nobody decoded: whoever waits for one is told there is no picture.
    for (auto& job : queue_) job->Finish({nullptr, 1, false, "the renderer closed before the picture was read"});
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::Decode(std::string file, Target target) {
    auto job = std::make_shared<Job>(std::move(file), target);
    bool queued = true;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
        // A thread busy with an earlier picture does not count: the queued ones would wait behind it.
        if (threads_.size() < static_cast<size_t>(threadCount_) && static_cast<size_t>(idle_) < queue_.size()) {
            SDL_Thread* t = SDL_CreateThread(
                [](void* self) {
                    static_cast<PictureDecoder*>(self)->Work();
                    return 0;
                },
                "picture decoder", this);
            if (t != nullptr) threads_.push_back(t);
        }
        if (threads_.empty()) {  // no thread could be made: decoded here instead
            queue_.pop_back();
            queued = false;
        }
    }
    if (!queued) {
        job->Finish(DecodeNow(job->file(), job->target_));
        return job;
    }
    wake_.notify_one();
    return job;
}

void PictureDecoder::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->Finish(DecodeNow(job->file(), job->target_));
    }
}

std::string PictureDecoder::SizeFault(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return fmt::format("it declares {}x{} pixels", width, height);
    if (width > MAX_SIDE || height > MAX_SIDE)
        return fmt::format("it declares {}x{} pixels, more than {} a side", width, height, MAX_SIDE);
    return {};
}

bool PictureDecoder::DeclaredSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 24 && std::memcmp(bytes, kPng, 8) == 0) {
        if (std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
        width = BigEndian32(bytes + 16);
        height = BigEndian32(bytes + 20);
        return true;
    }
    // stb_image reads only the markers up to the frame header for this, not the pixels.
    int w = 0, h = 0, channels = 0;
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) == 0 || w < 0 || h < 0)
        return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

PictureDecoder::Prepared PictureDecoder::DecodeNow(const std::string& file, Target target) {
    Prepared p;
    const std::vector<unsigned char> bytes = ReadFile(file, p.error);
    if (bytes.empty()) return p;
    const float scale = std::clamp(target.scale, 0.f, 1.f);
    const PngLayout layout = ReadLayout(bytes);
    if (!layout.fault.empty()) {
        p.error = "a broken PNG: " + layout.fault;
        return p;
    }
    // Only the kinds our pictures come in (see the asset loader's picture extensions): SDL_image's
    // readers of other kinds (SVG, XCF, ...) are not asked to make sense of a damaged file.
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!layout.png && !jpeg) {
        p.error = "neither a PNG nor a JPEG picture";
        return p;
    }
    // Whichever decoder reads it, the picture's size is judged from its header first.
    uint32_t declaredWidth = 0, declaredHeight = 0;
    if (!DeclaredSize(bytes.data(), bytes.size(), declaredWidth, declaredHeight)) {
        p.error = "its size cannot be read from its header";
        return p;
    }
    if (std::string fault = SizeFault(declaredWidth, declaredHeight); !fault.empty()) {
        p.error = std::move(fault);
        return p;
    }
    // Most of our pictures: decoded straight into the texture's format (or into the format the
    // downscale reads), with no conversion pass and no scan for transparency afterwards.
    if (const int channels = layout.channels; channels != 0) {
        const uint32_t fileWidth = BigEndian32(bytes.data() + 16), fileHeight = BigEndian32(bytes.data() + 20);
        const bool smaller = ScaledSide(static_cast<int>(fileWidth), scale) < static_cast<int>(fileWidth) ||
                             ScaledSide(static_cast<int>(fileHeight), scale) < static_cast<int>(fileHeight);
        int rs = 0, gs = 0, bs = 0, as = 0;
        // A format without alpha is written only for a picture without it, so transparency stays.
        const bool direct = !smaller && target.pixelFormat != 0 && ChannelShifts(target.pixelFormat, rs, gs, bs, as) &&
                            (as >= 0 || channels == 3);
        p = DecodeTrueColour(bytes, channels, direct ? target.pixelFormat : static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888));
        if (p.surface == nullptr) return p;
        if (direct) return p;
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        p.surface = rw == nullptr ? nullptr : layout.png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        if (rw != nullptr) SDL_RWclose(rw);
        if (p.surface == nullptr) {
            p.error = IMG_GetError();
            return p;
        }
        p.opaque = IsOpaque(p.surface);
    }
    SDL_Surface* s = p.surface;
    const int fileWidth = s->w;
    const int w = ScaledSide(s->w, scale);
    const int h = ScaledSide(s->h, scale);
    bool changed = false;
    if (w < s->w || h < s->h) {
        if (SDL_Surface* smaller = Downscale(s, w, h)) {
            SDL_FreeSurface(s);
            s = smaller;
            changed = true;
        }
    }
    // Palette and colour-key pictures keep their own form: a plain conversion would lose their
    // transparency, and SDL makes their textures its own way.
    if (target.pixelFormat != 0 && s->format->format != target.pixelFormat && !SDL_ISPIXELFORMAT_INDEXED(s->format->format) &&
        !SDL_HasColorKey(s)) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, target.pixelFormat, 0)) {
            // A format without alpha (a window's) must not turn a picture's transparency opaque.
            if (SDL_ISPIXELFORMAT_ALPHA(target.pixelFormat) || IsOpaque(s)) {
                SDL_FreeSurface(s);
                s = converted;
                changed = true;
            } else {
                SDL_FreeSurface(converted);
            }
        }
    }
    p.surface = s;
    p.scale = static_cast<float>(s->w) / static_cast<float>(fileWidth);
    // Averaging can round a nearly opaque edge up to full alpha: the smaller picture is looked at again.
    if (changed && !p.opaque) p.opaque = IsOpaque(s);
    return p;
}

int PictureDecoder::ScaledSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(side) * std::clamp(scale, 0.f, 1.f))));
}

bool PictureDecoder::IsOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (SDL_HasColorKey(s) || SDL_ISPIXELFORMAT_INDEXED(f->format)) return false;
    if (!SDL_ISPIXELFORMAT_ALPHA(f->format)) return true;
    if (f->BytesPerPixel != 4 || f->Amask == 0) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

SDL_Surface* PictureDecoder::Downscale(SDL_Surface* picture, int width, int height) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (src == nullptr) return nullptr;
    width = std::clamp(width, 1, src->w);
    height = std::clamp(height, 1, src->h);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (dst == nullptr) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    // Each target pixel covers a whole-pixel block of the source (blocks tile the source exactly).
    std::vector<int> xs(static_cast<size_t>(width) + 1);
    for (int x = 0; x <= width; ++x) xs[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * src->w / width);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * src->h / height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * src->h / height));
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < width; ++x) {
            const int x0 = xs[static_cast<size_t>(x)];
            const int x1 = std::max(x0 + 1, xs[static_cast<size_t>(x) + 1]);
            uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
                for (int sx = x0; sx < x1; ++sx) {
                    const Uint32 p = row[sx];
                    const uint64_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 255) * pa;
                    g += ((p >> 8) & 255) * pa;
                    b += (p & 255) * pa;
                }
            }
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            Uint32 px = 0;
            if (a > 0) {
                const uint64_t half = a / 2;
                px = static_cast<Uint32>(((a + n / 2) / n) << 24) | static_cast<Uint32>(((r + half) / a) << 16) |
                     static_cast<Uint32>(((g + half) / a) << 8) | static_cast<Uint32>((b + half) / a);
            }
            out[x] = px;
        }
    }
    SDL_FreeSurface(src);
    return dst;
}

}  // namespace engine
