// Fuzz target: a picture file as the decoding threads read it (the PNG chunk walk, stb_image for
// 8-bit RGB and RGBA, SDL_image for the other kinds, the downscale). Every input gives a picture or
// an error with a reason, never a crash, a hang or a read outside the file.
#include "FuzzSupport.h"

#include "engine/backend/sdl/PictureDecoder.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "/tmp/gm_fuzz_picture_" + std::to_string(getpid()) + ".png";
    static const bool ready = [] {
        fuzz::QuietLog();
        // SDL keeps one error text per thread, made with the thread's first error and grown for a
        // longer one; made here large enough, it is not counted against the input that fails first.
        SDL_SetError("%s", std::string(1024, '.').c_str());
        return SDL_Init(0) == 0;
    }();
    (void)ready;
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    std::fclose(out);
    if (!written) return 0;
    for (float scale : {1.f, 0.5f}) {
        engine::PictureDecoder::Prepared p = engine::PictureDecoder::DecodeNow(file, {scale, SDL_PIXELFORMAT_ARGB8888});
        if (p.surface == nullptr) {
            if (p.error.empty()) fuzz::Fault();  // no picture must come with its reason
            continue;
        }
        if (p.surface->w <= 0 || p.surface->h <= 0 || !(p.scale > 0 && p.scale <= 1)) fuzz::Fault();
        // Every pixel the decoder wrote is readable.
        volatile uint32_t sum = 0;
        for (int y = 0; y < p.surface->h; ++y)
            sum = sum + static_cast<const uint8_t*>(p.surface->pixels)[static_cast<size_t>(y) * static_cast<size_t>(p.surface->pitch) +
                                                                      static_cast<size_t>(p.surface->pitch) - 1];
        SDL_FreeSurface(p.surface);
    }
    std::remove(file.c_str());
    return 0;
}
