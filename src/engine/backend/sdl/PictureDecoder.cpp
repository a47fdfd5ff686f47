// The decoding threads and the alpha-weighted box downscale.
#include "engine/backend/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

namespace engine {

PictureDecoder::Job::~Job() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

SDL_Surface* PictureDecoder::Job::Take() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_; });
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    return s;
}

void PictureDecoder::Job::Finish(SDL_Surface* surface, std::string error) {
    {
        std::lock_guard lock(mutex_);
        surface_ = surface;
        error_ = std::move(error);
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
    for (auto& t : threads_) t.join();
    // Jobs nobody decoded: whoever waits for one is told there is no picture.
    for (auto& job : queue_) job->Finish(nullptr, "the renderer closed before the picture was read");
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::Decode(std::string file) {
    auto job = std::make_shared<Job>(std::move(file));
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
        if (threads_.size() < static_cast<size_t>(threadCount_) && threads_.size() < queue_.size())
            threads_.emplace_back([this] { Work(); });
    }
    wake_.notify_one();
    return job;
}

void PictureDecoder::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        std::string error;
        SDL_Surface* s = DecodeNow(job->file(), error);
        job->Finish(s, std::move(error));
    }
}

SDL_Surface* PictureDecoder::DecodeNow(const std::string& file, std::string& error) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s == nullptr) error = IMG_GetError();
    return s;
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
