// The audio player's voices on the engine's audio device.
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {

// Turns one player's settings into calls on the engine's audio device, holding only voice ids: one
// for the clip, 0 when there is none, and a list for the one-shots. The device is looked up afresh
// because the audio service can replace it. Voices end without notice, so isPlaying asks the
// device, and ForgetEnded prunes the list.
AudioDevice& AudioSource::Device() const { return engine().Service<AudioService>().device(); }

void AudioSource::ForgetEnded() const {
    AudioDevice& device = Device();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsActive(s.voice); });
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (main_ != 0) Device().Stop(main_);
    main_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice& device = Device();
    if (main_ != 0) device.SetVolume(main_, Heard(1));
    // Each one-shot keeps its own scale, so its loudness can be worked out again: volume 0.5 with
    // scale 0.4 gives 0.2.
    for (const OneShot& s : oneShots_) device.SetVolume(s.voice, Heard(s.scale));
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // Sends the same volume again so that Heard picks up the new mute state; volume_ is untouched,
    // and unmuting restores it.
    SetVolume(volume_);
}

void AudioSource::Play() {
    AudioDevice& device = Device();
    if (main_ != 0) device.Stop(main_);
    main_ = 0;
    if (paused_) {
        // One flag covers the whole player, so restarting the clip must also release the held
        // one-shots.
        paused_ = false;
        for (const OneShot& s : oneShots_) device.SetPaused(s.voice, false);
    }
    // A player that is switched off makes no sound, as in the engine the game was designed on.
    if (!clip_ || !isActiveAndEnabled()) return;
    main_ = device.Play(clip_, Heard(1), loop_);
}

void AudioSource::Stop() {
    AudioDevice& device = Device();
    if (main_ != 0) device.Stop(main_);
    main_ = 0;
    for (const OneShot& s : oneShots_) device.Stop(s.voice);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    AudioDevice& device = Device();
    if (main_ != 0) device.SetPaused(main_, true);
    for (const OneShot& s : oneShots_) device.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioDevice& device = Device();
    if (main_ != 0) device.SetPaused(main_, false);
    for (const OneShot& s : oneShots_) device.SetPaused(s.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called without a clip; nothing is played");
        return;
    }
    if (!isActiveAndEnabled()) return;
    ForgetEnded();
    // Only negative scales are cut. A scale of 1.5 at volume 0.5 is heard at 0.75.
    const float scale = std::max(0.0f, volumeScale);
    const VoiceId voice = Device().Play(clip, Heard(scale), false);
    if (voice == 0) return;
    // A one-shot started during a pause is held at once, to match the flag, until UnPause or Play.
    if (paused_) Device().SetPaused(voice, true);
    oneShots_.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
    // Checked first because the device still reports a paused voice as active.
    if (paused_) return false;
    AudioDevice& device = Device();
    if (main_ != 0 && device.IsActive(main_)) return true;
    ForgetEnded();
    return !oneShots_.empty();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
