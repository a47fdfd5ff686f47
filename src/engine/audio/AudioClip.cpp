// Sound file headers read through libsndfile, so clip lengths are known without an audio device.
#include "engine/audio/AudioClip.h"

#include "engine/platform/Log.h"

#include <sndfile.h>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        Log::ErrorF("Cannot load the sound '{}': {}", file.string(), sf_strerror(nullptr));
        return nullptr;
    }
    sf_close(sound);
    if (info.samplerate <= 0 || info.channels <= 0) {
        Log::ErrorF("Cannot load the sound '{}': it has no samples", file.string());
        return nullptr;
    }
    const double length = static_cast<double>(info.frames) / info.samplerate;
    return std::shared_ptr<AudioClip>(
        new AudioClip(file.stem().string(), length, info.samplerate, info.channels, file));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double lengthSeconds) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), lengthSeconds < 0 ? 0 : lengthSeconds, 44100, 2, {}));
}

}  // namespace engine
