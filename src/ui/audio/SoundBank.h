// The game's sound clips, read from the sound manifest and sorted into the players' clip arrays.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string_view>
#include <vector>

class Sound;
class Music;

struct SoundBank {
    static constexpr std::string_view kManifest = "sounds/manifest";

    std::vector<std::shared_ptr<engine::AudioClip>> buttonClips;  // by Sound::Button
    std::vector<std::shared_ptr<engine::AudioClip>> otherClips;   // by Sound::Others
    std::vector<std::shared_ptr<engine::AudioClip>> musicClips;   // by Music::Type

    // Entries are matched by kind and name ("Sound.Others" / "Star2"); a missing manifest, entry or file
    // leaves that slot empty with one log line, and the game plays on without that sound.
    static SoundBank Load();
    void FillSound(Sound& sound) const;
    void FillMusic(Music& music) const;
};
