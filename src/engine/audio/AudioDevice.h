// Where sound goes: the device interface, the null device that only keeps time, and the audio service.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One sound being played; 0 is "none".
using VoiceId = std::uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string_view name() const = 0;

    // Starts the clip at volume 0..1 (a loop plays until stopped); 0 when it cannot be played.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // True from Play until the clip ends or the voice is stopped; a paused voice is still active.
    virtual bool IsActive(VoiceId voice) const = 0;
};

// Plays nothing but keeps each voice's time on the engine's real clock, so a voice ends when its
// clip would have ended: deterministic under a manual clock, and what headless runs and tests use.
class NullAudioDevice : public AudioDevice {
public:
    // `now` gives real seconds; the audio service passes the engine's unscaled time, because sound
    // keeps playing when the game's time scale is 0.
    explicit NullAudioDevice(std::function<double()> now) : now_(std::move(now)) {}

    std::string_view name() const override { return "null"; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;

    // What tests look at: the volume a voice is heard at, the seconds it has played, recent plays.
    float VolumeOf(VoiceId voice) const;
    double PositionOf(VoiceId voice) const;
    int ActiveVoiceCount() const;
    // What is sounding now and how loud, oldest voice first: what a listener hears at this moment.
    struct Heard {
        std::string clip;
        float volume;
    };
    std::vector<Heard> Sounding() const;
    struct PlayRecord {
        std::string clip;
        float volume;
        bool loop;
    };
    // The most recent plays, oldest first (bounded, so a long headless run does not grow it).
    const std::deque<PlayRecord>& recentPlays() const { return plays_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        double startedAt;
        double pausedAt = -1;     // < 0: not paused
        double pausedTotal = 0;   // seconds spent paused before the current pause
    };
    double Elapsed(const Voice& v) const;
    bool Ended(const Voice& v) const;
    const Voice* Find(VoiceId id) const;

    std::function<double()> now_;
    mutable std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    std::deque<PlayRecord> plays_;
};

// The engine's audio output. It starts on the null device; the window backend calls OpenMixer.
class AudioService : public EngineService {
public:
    explicit AudioService(Engine& engine);
    ~AudioService() override;

    AudioDevice& device() { return *device_; }
    // The null device while it is the one in use, else nullptr.
    NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

    // Opens the sound card through SDL_mixer, which is loaded here (not with the program). Without a
    // sound card (a CI machine, no sound server) or without the library this logs one line, keeps the
    // null device and returns false. Call before anything plays: voices started on the previous device
    // are not carried over.
    bool OpenMixer();
    // The same with SDL_mixer from another library file (tests name one that is not there).
    bool OpenMixer(const char* library);

private:
    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
