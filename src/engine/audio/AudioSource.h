// An audio player on a scene object: one clip with volume, mute and loop, plus overlapping one-shots.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing (the next Play starts the new one).
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    // 0..1; applies at once to everything this player is sounding.
    void SetVolume(float volume);
    // A muted player keeps playing, silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Takes effect at the next Play.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Starts the clip when the object becomes active.
    bool playOnAwake = false;

    // Plays the clip from its start, replacing the clip's voice if it was playing. One-shots go on.
    // Play and PlayOneShot do nothing on a player that is disabled or on an inactive object.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds everything this player sounds; UnPause (or Play) goes on.
    void Pause();
    void UnPause();
    // Plays a clip once beside whatever plays, at volume x volumeScale; overlapping calls overlap.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // Whether anything of this player (the clip or a one-shot) is sounding and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioDevice& Device() const;
    float Heard(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void ForgetEnded() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool paused_ = false;
    VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
