// Reading the sound manifest.
#include "ui/audio/SoundBank.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "ui/audio/Music.h"
#include "ui/audio/Sound.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace {

constexpr std::array<std::string_view, 1> kButtonNames = {"Default"};
constexpr std::array<std::string_view, Sound::kOthersCount> kOtherNames = {"Slide", "Win", "GetStar", "BallEnd",
                                                                           "Star1", "Star2", "Star3"};
constexpr std::array<std::string_view, 3> kMusicNames = {"None", "Background1", "Background2"};

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

std::string ResourcePathOf(const std::string& file) {
    const auto dot = file.find_last_of('.');
    return "sounds/" + (dot == std::string::npos ? file : file.substr(0, dot));
}

template <size_t N>
void Check(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, const std::array<std::string_view, N>& names,
           std::string_view kind, size_t first) {
    for (size_t i = first; i < N; ++i)
        if (!clips[i]) engine::Log::WarningF("sound manifest: no {} {}; it stays silent", kind, names[i]);
}

}  // namespace

SoundBank SoundBank::Load() {
    SoundBank bank;
    bank.buttonClips.resize(kButtonNames.size());
    bank.otherClips.resize(kOtherNames.size());
    bank.musicClips.resize(kMusicNames.size());
    auto text = engine::Resources::Load(kManifest);
    if (!text) {
        engine::Log::ErrorF("sound manifest {} is missing; the game plays without sound", kManifest);
        return bank;
    }
    const nlohmann::json doc = nlohmann::json::parse(text->text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sounds") || !doc["sounds"].is_array()) {
        engine::Log::ErrorF("sound manifest {} is not readable; the game plays without sound", text->filePath.string());
        return bank;
    }
    for (const auto& entry : doc["sounds"]) {
        if (!entry.is_object()) continue;
        // A field of another type reads as no text (value() would throw on it).
        auto text = [&](const char* key) {
            auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const std::string kind = text("kind");
        const std::string name = text("name");
        const std::string file = text("file");
        std::vector<std::shared_ptr<engine::AudioClip>>* clips = nullptr;
        int index = -1;
        if (kind == "Sound.Button") {
            clips = &bank.buttonClips;
            index = IndexOf(kButtonNames, name);
        } else if (kind == "Sound.Others") {
            clips = &bank.otherClips;
            index = IndexOf(kOtherNames, name);
        } else if (kind == "Music.Type") {
            clips = &bank.musicClips;
            index = IndexOf(kMusicNames, name);
        }
        if (clips == nullptr || index < 0 || file.empty()) {
            engine::Log::WarningF("sound manifest: entry {} {} is not a sound of the game", kind, name);
            continue;
        }
        const std::string resource = ResourcePathOf(file);
        if (!engine::IsValidResourcePath(resource)) {
            engine::Log::WarningF("sound manifest: {} is not a usable file name", file);
            continue;
        }
        (*clips)[static_cast<size_t>(index)] = engine::Resources::LoadAudioClip(resource);
    }
    Check(bank.buttonClips, kButtonNames, "button sound", 0);
    Check(bank.otherClips, kOtherNames, "effect", 0);
    Check(bank.musicClips, kMusicNames, "music track", 1);
    return bank;
}

void SoundBank::FillSound(Sound& sound) const {
    sound.buttonClips = buttonClips;
    sound.otherClips = otherClips;
}

void SoundBank::FillMusic(Music& music) const { music.musicClips = musicClips; }
