// Short sound effects and button clicks, muted by the player's stored sound switch.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

#include <memory>
#include <string_view>
#include <vector>

class Sound : public engine::Component {
public:
    enum class Button : int { Default = 0 };
    enum class Others : int { Slide = 0, Win = 1, GetStar = 2, BallEnd = 3, Star1 = 4, Star2 = 5, Star3 = 6 };
    static constexpr int kOthersCount = 7;
    // Stored through the encrypted preferences; absent means on.
    static constexpr std::string_view kEnabledKey = "sound_enabled";

    static inline engine::Handle<Sound> instance;

    engine::Handle<engine::AudioSource> audioSource;
    // Muted and unmuted together with audioSource.
    engine::Handle<engine::AudioSource> loopAudioSource;
    // Clicks sound on a player of their own that takes the switch as each click starts, so a click
    // keeps the switch it began under: the sound button's own click is heard to its end when it turns
    // sound off, and stays silent when it turns sound on. Made on this object when the scene gives none.
    engine::Handle<engine::AudioSource> buttonAudioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> buttonClips;  // by Sound::Button
    std::vector<std::shared_ptr<engine::AudioClip>> otherClips;   // by Sound::Others

    // Read from the store on every call: nothing is cached.
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    void SetEnabled(bool enabled);
    // Only the stored switch: for a control in a scene that has no Sound player.
    static void StoreEnabled(bool enabled);
    void UpdateSetting();
    void PlayButton(Button type);
    void Play(Others type, float volume);

    // The click every control plays: the default button sound of the scene's Sound, if it has one.
    static void PlayButtonClick();

protected:
    void Awake() override;
    void Start() override;

private:
    void PlayOnce(engine::AudioSource* source, const std::vector<std::shared_ptr<engine::AudioClip>>& clips, int index,
                  std::string_view kind);
};
