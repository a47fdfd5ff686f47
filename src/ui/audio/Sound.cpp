// The effect player: clicks and effects as overlapping one-shots, and the stored on/off switch.
#include "ui/audio/Sound.h"

#include "engine/platform/Log.h"
#include "services/playerdata/CPlayerPrefs.h"

void Sound::Awake() {
    instance = this;
    if (!buttonAudioSource) buttonAudioSource = gameObject()->AddComponent<engine::AudioSource>();
}

void Sound::Start() { UpdateSetting(); }

bool Sound::IsEnabled() { return CPlayerPrefs::GetBool(kEnabledKey, true); }

void Sound::StoreEnabled(bool enabled) { CPlayerPrefs::SetBool(kEnabledKey, enabled); }

void Sound::SetEnabled(bool enabled) {
    StoreEnabled(enabled);
    UpdateSetting();
}

void Sound::UpdateSetting() {
    const bool mute = IsMuted();
    if (audioSource) audioSource->SetMute(mute);
    if (loopAudioSource) loopAudioSource->SetMute(mute);
}

void Sound::PlayButton(Button type) {
    engine::AudioSource* effects = audioSource.get();
    engine::AudioSource* clicks = buttonAudioSource ? buttonAudioSource.get() : effects;
    if (effects == nullptr || clicks == nullptr) return;
    if (clicks != effects) {
        // Not in UpdateSetting: a click already sounding keeps the switch it started under.
        clicks->SetMute(IsMuted());
        clicks->SetVolume(effects->volume());
    }
    PlayOnce(clicks, buttonClips, static_cast<int>(type), "button");
}

void Sound::Play(Others type, float volume) {
    if (audioSource) audioSource->SetVolume(volume);
    PlayOnce(audioSource.get(), otherClips, static_cast<int>(type), "effect");
}

void Sound::PlayButtonClick() {
    if (Sound* s = instance.get()) s->PlayButton(Button::Default);
}

void Sound::PlayOnce(engine::AudioSource* source, const std::vector<std::shared_ptr<engine::AudioClip>>& clips, int index,
                     std::string_view kind) {
    if (source == nullptr) return;
    if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[static_cast<size_t>(index)]) {
        engine::Log::WarningF("sound: no {} clip {}", kind, index);
        return;
    }
    source->PlayOneShot(clips[static_cast<size_t>(index)]);
}
