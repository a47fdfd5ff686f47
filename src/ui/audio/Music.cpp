// The music player's switch, track changes and fade.
#include "ui/audio/Music.h"

#include "engine/platform/Log.h"
#include "engine/routine/RoutineRunner.h"
#include "services/playerdata/CPlayerPrefs.h"

void Music::Awake() { instance = this; }

bool Music::IsEnabled() { return CPlayerPrefs::GetBool(kEnabledKey, true); }

void Music::StoreEnabled(bool enabled) { CPlayerPrefs::SetBool(kEnabledKey, enabled); }

void Music::SetEnabled(bool enabled, bool updateMusic) {
    StoreEnabled(enabled);
    if (!updateMusic || !audioSource) return;
    if (IsEnabled())
        Play(currentType);
    else
        audioSource->Stop();
}

void Music::Play(Type type) {
    if (type == Type::None) return;
    if (type == currentType && audioSource && audioSource->isPlaying()) return;
    // A second change during a fade runs beside the first; the last to finish decides the track.
    engine::StartRoutine(this, FadeTo(type));
}

engine::Routine Music::FadeTo(Type type) {
    while (audioSource && audioSource->volume() >= 0.1f) {
        audioSource->SetVolume(audioSource->volume() - kFadeStep);
        co_await engine::WaitForSeconds(kFadeInterval);
    }
    engine::AudioSource* source = audioSource.get();
    if (source == nullptr) co_return;
    source->Stop();
    currentType = type;
    const auto index = static_cast<size_t>(type);
    if (index < musicClips.size() && musicClips[index]) {
        source->SetClip(musicClips[index]);
    } else {
        engine::Log::WarningF("music: no clip for track {}", static_cast<int>(type));
        source->SetClip(nullptr);
    }
    if (IsEnabled() && source->clip()) source->Play();
    source->SetVolume(1);
}
