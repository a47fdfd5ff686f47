// The null audio device's clock-kept voices and the audio service that picks the device.
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SoundLibraries.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps time for voices that make no sound, and chooses the output device. NullAudioDevice has no
// update step: it works out a voice's state from the clock whenever it is asked, and drops ended
// voices during Play and Find. AudioService starts on that device and replaces it only once a
// mixer device has opened, so there is a device to call at any time.
constexpr size_t kPlayHistory = 256;
}

VoiceId NullAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip) return 0;
    const VoiceId id = next_++;
    voices_.emplace(id, Voice{clip, std::clamp(volume, 0.0f, 1.0f), loop, now_()});
    plays_.push_back({clip->name(), std::clamp(volume, 0.0f, 1.0f), loop});
    if (plays_.size() > kPlayHistory) plays_.pop_front();
    // Forget voices that ended, so the map stays as small as what is audible.
    std::erase_if(voices_, [this](const auto& entry) { return Ended(entry.second); });
    // A clip of length 0 has already ended by now, looped or not, so the id returned for it is
    // inactive from the start.
    return id;
}

// The clock stands still at pausedAt during a pause. A voice started at 10 and paused from 12 to
// 15 has played 2 seconds at 14, and 16 - 10 - 3 = 3 seconds at 16.
double NullAudioDevice::Elapsed(const Voice& v) const {
    const double until = v.pausedAt >= 0 ? v.pausedAt : now_();
    return until - v.startedAt - v.pausedTotal;
}

bool NullAudioDevice::Ended(const Voice& v) const {
    return !(v.loop && v.clip->length() > 0) && Elapsed(v) >= v.clip->length();
}

// Erases an ended voice as it looks it up, hence the mutable map. Callers must test for null
// before they use voices_.at, which throws for a missing id.
const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    if (Ended(it->second)) {
        voices_.erase(it);
        return nullptr;
    }
    return &it->second;
}

void NullAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (Find(voice) == nullptr) return;
    Voice& v = voices_.at(voice);
    if (paused && v.pausedAt < 0) {
        v.pausedAt = now_();
    } else if (!paused && v.pausedAt >= 0) {
        // Adds the finished pause to the total before the mark is cleared; otherwise the voice
        // would jump ahead by the paused time.
        v.pausedTotal += now_() - v.pausedAt;
        v.pausedAt = -1;
    }
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Find(voice) == nullptr) return;
    voices_.at(voice).volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioDevice::IsActive(VoiceId voice) const { return Find(voice) != nullptr; }

float NullAudioDevice::VolumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->volume : 0.0f;
}

double NullAudioDevice::PositionOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (v == nullptr) return 0;
    const double elapsed = Elapsed(*v);
    const double length = v->clip->length();
    // Drops the whole rounds of a loop: 7 seconds into a 3-second clip gives 7 - 3 * 2 = 1.
    return v->loop && length > 0 ? elapsed - length * static_cast<long long>(elapsed / length) : elapsed;
}

int NullAudioDevice::ActiveVoiceCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += Ended(v) ? 0 : 1;
    return n;
}

std::vector<NullAudioDevice::Heard> NullAudioDevice::Sounding() const {
    std::vector<Heard> heard;
    // Ids rise with each Play and the map is sorted by id, which gives oldest first.
    for (const auto& [id, v] : voices_)
        if (!Ended(v)) heard.push_back({v.clip->name(), v.pausedAt >= 0 ? 0.0f : v.volume});
    return heard;
}

AudioService::AudioService(Engine& engine)
    : engine_(engine),
      device_(std::make_unique<NullAudioDevice>([this] { return engine_.time().unscaledTime; })) {}

AudioService::~AudioService() = default;

bool AudioService::OpenMixer() { return OpenMixer(SoundLibraries::kMixer); }

bool AudioService::OpenMixer(const char* library) {
    if (dynamic_cast<MixerAudioDevice*>(device_.get()) != nullptr) return true;
    // Without the library the loader has logged why, once; the null device goes on keeping time.
    const MixerApi* mix = SoundLibraries::Mixer(library);
    if (mix == nullptr) return false;
    std::string error;
    auto mixer = MixerAudioDevice::Open(*mix, error);
    if (!mixer) {
        Log::WarningF("No audio device ({}); the game runs without sound", error);
        return false;
    }
    // The new device counts voice ids from 1 again, so an id kept from the old one could match an
    // unrelated voice.
    device_ = std::move(mixer);
    return true;
}

}  // namespace engine
