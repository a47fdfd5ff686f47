// SDL_ttf and SDL_image set up for the lifetime of a backend (the video subsystem is the window's own).
#pragma once

namespace engine {

class SdlLibraries {
public:
    SdlLibraries();
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
    bool textAvailable() const { return ttf_; }

private:
    bool ttf_ = false;
    bool image_ = false;
};

}  // namespace engine
