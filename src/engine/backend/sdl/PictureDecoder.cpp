// The decoding threads and the alpha-weighted box downscale.
#include "engine/backend/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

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

PictureDecoder::Prepared PictureDecoder::DecodeNow(const std::string& file, Target target) {
    Prepared p;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s == nullptr) {
        p.error = IMG_GetError();
        return p;
    }
    const int fileWidth = s->w;
    const float scale = std::clamp(target.scale, 0.f, 1.f);
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(s->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(s->h) * scale)));
    if (w < s->w || h < s->h) {
        if (SDL_Surface* smaller = Downscale(s, w, h)) {
            SDL_FreeSurface(s);
            s = smaller;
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
            } else {
                SDL_FreeSurface(converted);
            }
        }
    }
    p.surface = s;
    p.scale = static_cast<float>(s->w) / static_cast<float>(fileWidth);
    p.opaque = IsOpaque(s);
    return p;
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
