// The sound card through SDL_mixer: every clip is decoded once into a chunk and played on a channel.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

struct MixerApi;

class MixerAudioDevice : public AudioDevice {
public:
    // Opens the output through SDL_mixer's functions in `mix` (loaded by SoundLibraries, which keeps
    // them to the end of the process); nullptr with the reason in `error` when there is no audio output.
    static std::unique_ptr<MixerAudioDevice> Open(const MixerApi& mix, std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    std::string_view name() const override { return "SDL_mixer"; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;

private:
    explicit MixerAudioDevice(const MixerApi& mix) : mix_(mix) {}
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    // The channel still playing this voice, or -1 (the channel may have moved on to another voice).
    int ChannelOf(VoiceId voice) const;

    // Decoded clips by file, freed before the device closes. Short effects and the two background
    // tracks are all the game has, so decoding each once is cheaper than streaming.
    const MixerApi& mix_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> unreadable_;  // files already reported, so a failing clip logs once
    std::map<VoiceId, int> channels_;
    std::vector<VoiceId> channelVoice_;  // per channel: the voice last started on it
    VoiceId next_ = 1;
};

}  // namespace engine
