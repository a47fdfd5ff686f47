// Picture files decoded on worker threads, so that the pictures a frame asks for decode side by side
// while the frame is still being laid out, and a downscale that keeps a picture's look at a smaller size.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace engine {

class PictureDecoder {
public:
    // One decode under way or done. Its surface, when nobody takes it, is freed with it.
    class Job {
    public:
        explicit Job(std::string file) : file_(std::move(file)) {}
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        // Waits for the decode; the caller owns the surface. nullptr when the file could not be read
        // (error() says why) or the decoder went away first.
        SDL_Surface* Take();
        const std::string& error() const { return error_; }
        const std::string& file() const { return file_; }

    private:
        friend class PictureDecoder;
        void Finish(SDL_Surface* surface, std::string error);

        std::string file_;
        std::mutex mutex_;
        std::condition_variable done_;
        bool finished_ = false;
        SDL_Surface* surface_ = nullptr;
        std::string error_;
    };

    // Threads start with the first job and wait without using the processor afterwards.
    explicit PictureDecoder(int threads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    std::shared_ptr<Job> Decode(std::string file);

    // Reads a picture file on the calling thread; nullptr with `error` set on failure.
    static SDL_Surface* DecodeNow(const std::string& file, std::string& error);
    // The picture at width x height (each at most the picture's own), averaging every source pixel that
    // a target pixel covers, weighted by alpha so transparent pixels lend no colour to the edges. The
    // result is ARGB8888; nullptr when a surface cannot be made.
    static SDL_Surface* Downscale(SDL_Surface* picture, int width, int height);

private:
    void Work();

    int threadCount_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
};

}  // namespace engine
