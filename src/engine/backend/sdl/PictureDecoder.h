// Picture files decoded on worker threads, so that the pictures a frame asks for decode side by side
// while the frame is still being laid out, made ready there for their texture (scaled down to the size
// they are shown at, converted to the texture's pixel format); and a downscale that keeps a picture's
// look at a smaller size.
#pragma once

#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Thread;

namespace engine {

class PictureDecoder {
public:
    // A picture ready for a texture. The caller owns the surface (nullptr on failure).
    struct Prepared {
        SDL_Surface* surface = nullptr;
        float scale = 1;      // its pixels per pixel of the file
        bool opaque = false;  // every pixel has full alpha
        std::string error;    // why there is no surface
    };
    // What a picture is made ready as: at most `scale` of the file's size, in `pixelFormat`.
    struct Target {
        float scale = 1;
        uint32_t pixelFormat = 0;
    };

    // One decode under way or done. Its surface, when nobody takes it, is freed with it.
    class Job {
    public:
        Job(std::string file, Target target) : file_(std::move(file)), target_(target) {}
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        // Waits for the decode and hands its result over (once). No surface when the file could not be
        // read or the decoder went away first.
        Prepared Take();
        // Whether Take() would return at once.
        bool Finished();
        const std::string& file() const { return file_; }
        const Target& target() const { return target_; }

    private:
        friend class PictureDecoder;
        void Finish(Prepared result);

        std::string file_;
        Target target_;
        std::mutex mutex_;
        std::condition_variable done_;
        bool finished_ = false;
        Prepared result_;
    };

    // Threads start with the first job and wait without using the processor afterwards.
    explicit PictureDecoder(int threads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    std::shared_ptr<Job> Decode(std::string file, Target target);

    // The largest width and height a picture may declare. A file that declares more is refused from
    // its header, before any memory is taken for its pixels: a small file can claim gigabytes.
    static constexpr uint32_t MAX_SIDE = 8192;
    // Why a picture of this declared size is not read; empty when it may be.
    static std::string SizeFault(uint32_t width, uint32_t height);
    // The size a PNG or JPEG file's header declares (the PNG's IHDR, the JPEG's frame header); false
    // when the header does not say.
    static bool DeclaredSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height);

    // Reads a picture file on the calling thread, as a job would.
    static Prepared DecodeNow(const std::string& file, Target target);
    // The side a picture's side of `side` pixels is made ready at for `scale` (clamped to 0..1): what
    // DecodeNow makes, so a texture made beforehand for it fits.
    static int ScaledSide(int side, float scale);
    // Whether every pixel is fully opaque. Only 32-bit pixels are looked at (what SDL_image gives for
    // PNGs); anything else counts as possibly transparent.
    static bool IsOpaque(SDL_Surface* surface);
    // The picture at width x height (each at most the picture's own), averaging every source pixel that
    // a target pixel covers, weighted by alpha so transparent pixels lend no colour to the edges. The
    // result is ARGB8888; nullptr when a surface cannot be made.
    static SDL_Surface* Downscale(SDL_Surface* picture, int width, int height);

private:
    void Work();

    int threadCount_;
    // SDL's threads rather than std::thread: SDL frees its per-thread error text when its own threads
    // end, and a picture that fails to decode leaves one behind.
    std::vector<SDL_Thread*> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    int idle_ = 0;  // threads waiting for a job
    bool stopping_ = false;
};

}  // namespace engine
