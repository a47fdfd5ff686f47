// SDL_mixer output: chunks on channels, volumes per channel, more channels when all are busy.
#include "engine/audio/MixerAudioDevice.h"

#include "engine/audio/SoundLibraries.h"
#include "engine/platform/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Plays clips on SDL_mixer's channels and hides the reuse of channels behind voice ids. Play takes
// a decoded chunk from the cache, starts it on a free channel and records the pairing both ways,
// from voice to channel and from channel to latest voice. The other voice calls go through
// ChannelOf, which accepts a pairing only while both records agree and the channel is still
// playing.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;

// Rounds to SDL_mixer's integer scale, whose maximum is 128: 0.3 gives 38.4 and so 38.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(const MixerApi& mix, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Decoders for what the assets may hold; a missing one only matters when such a file is played.
    mix.Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (mix.Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is copied before the clean-up, since later SDL calls may overwrite it. What
        // was started is then undone in reverse order.
        error = SDL_GetError();
        mix.Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(mix));
    mix.Mix_AllocateChannels(kInitialChannels);
    // Must stay as long as the number of allocated channels, because channel numbers index it
    // directly.
    device->channelVoice_.assign(kInitialChannels, 0);
    Log::InfoF("Audio: SDL_mixer on '{}'", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return device;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Halts all channels first, since they play from the chunks freed next.
    mix_.Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) mix_.Mix_FreeChunk(chunk);
    mix_.Mix_CloseAudio();
    mix_.Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Cached by path, so clips of the same file share one chunk. A file that failed to decode is not
// tried again.
Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip) {
    const std::string file = clip.filePath().string();
    if (file.empty()) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    if (std::find(unreadable_.begin(), unreadable_.end(), file) != unreadable_.end()) return nullptr;
    Mix_Chunk* chunk = mix_.Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        Log::ErrorF("Cannot decode the sound '{}': {}", file, SDL_GetError());
        unreadable_.push_back(file);
        return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
}

VoiceId MixerAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (chunk == nullptr) {
        if (clip->filePath().empty()) Log::WarningF("The clip '{}' has no sound data to play", clip->name());
        return 0;
    }
    // The first -1 asks for any free channel; a loop count of -1 repeats without end, and 0 plays
    // once.
    int channel = mix_.Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelVoice_.size()) < kMaxChannels) {
        // Doubles from 16 to 32, 64 and 128, then tries again; at 128 the sound is skipped
        // instead.
        const int more = std::min(kMaxChannels, static_cast<int>(channelVoice_.size()) * 2);
        mix_.Mix_AllocateChannels(more);
        channelVoice_.resize(static_cast<size_t>(more), 0);
        channel = mix_.Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::WarningF("Sound '{}' skipped: all {} channels are busy", clip->name(), channelVoice_.size());
        return 0;
    }
    // A channel keeps the volume of its previous sound, so it is set for every play.
    mix_.Mix_Volume(channel, MixVolume(volume));
    const VoiceId id = next_++;
    // Has to come before the erase below: overwriting the channel's former voice is what makes
    // ChannelOf reject that voice and lets its entry go.
    channelVoice_[static_cast<size_t>(channel)] = id;
    // Voices that ended keep no entry once their channel is reused.
    std::erase_if(channels_, [this](const auto& entry) { return ChannelOf(entry.first) < 0; });
    channels_[id] = channel;
    return id;
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return -1;
    const int channel = it->second;
    // If voice 5 ended on channel 2 and voice 9 now plays there, channelVoice_[2] is 9 and voice 5
    // gets -1, so a late Stop for 5 cannot silence 9. Mix_Playing also counts paused channels, so
    // a paused voice stays active.
    if (channelVoice_[static_cast<size_t>(channel)] != voice || mix_.Mix_Playing(channel) == 0) return -1;
    return channel;
}

void MixerAudioDevice::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) mix_.Mix_HaltChannel(channel);
    channels_.erase(voice);
}

void MixerAudioDevice::SetPaused(VoiceId voice, bool paused) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (paused)
        mix_.Mix_Pause(channel);
    else
        mix_.Mix_Resume(channel);
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) mix_.Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioDevice::IsActive(VoiceId voice) const { return ChannelOf(voice) >= 0; }

}  // namespace engine
