// The background music player: one track at a time, faded out before the next one starts.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <string_view>
#include <vector>

class Music : public engine::Component {
public:
    // Also the index into musicClips; None is never played.
    enum class Type : int { None = 0, Background1 = 1, Background2 = 2 };
    static constexpr std::string_view kEnabledKey = "music_enabled";
    // The fade lowers the volume by this much per step, one step per interval, until it is below 0.1.
    static constexpr float kFadeStep = 0.2f;
    static constexpr double kFadeInterval = 0.1;

    static inline engine::Handle<Music> instance;

    engine::Handle<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> musicClips;  // by Music::Type

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    void SetEnabled(bool enabled, bool updateMusic);
    // Only the stored switch: for a control in a scene that has no Music player.
    static void StoreEnabled(bool enabled);
    void Play(Type type);
    // The track last switched to (kept while the music is off).
    Type CurrentType() const { return currentType; }

protected:
    void Awake() override;

private:
    engine::Routine FadeTo(Type type);

    Type currentType = Type::None;
};
