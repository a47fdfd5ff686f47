// Sound file headers read through libsndfile, when a clip's length is first needed.
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundLibraries.h"
#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"


namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    // libsndfile and SDL_mixer open the file by name later; a FIFO there would hold them for ever.
    FileProblem problem;
    if (!IsReadableRegularFile(file, problem)) {
        Log::ErrorF("Cannot load the sound '{}': it {}", file.string(), problem.reason);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(file.stem().string(), file, {}));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double lengthSeconds) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), {}, FileHeader{lengthSeconds < 0 ? 0 : lengthSeconds, 44100, 2}));
}

const AudioClip::FileHeader& AudioClip::Header() const {
    if (file_.empty()) return header_;
    // Threads that arrive during the read wait for it. An early return also counts as done, so a
    // failed read is not retried.
    std::call_once(headerRead_, [this] {
        // Without libsndfile the loader has said so once; every clip then keeps length 0.
        const SndfileApi* sndfile = SoundLibraries::Sndfile();
        if (sndfile == nullptr) return;
        SF_INFO info{};
        SNDFILE* sound = sndfile->sf_open(file_.c_str(), SFM_READ, &info);
        if (sound == nullptr) {
            Log::ErrorF("Cannot load the sound '{}': {}", file_.string(), sndfile->sf_strerror(nullptr));
            return;
        }
        sndfile->sf_close(sound);
        if (info.samplerate <= 0 || info.channels <= 0) {
            Log::ErrorF("Cannot load the sound '{}': it has no samples", file_.string());
            return;
        }
        // A frame spans all channels: 88200 frames at 44100 Hz last 2 seconds, mono or stereo.
        header_ = {static_cast<double>(info.frames) / info.samplerate, info.samplerate, info.channels};
    });
    return header_;
}

}  // namespace engine
