// The game's settings file, assets/game_settings.json: tuning values, addresses and salts a user may change.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A JSON object read once per run. Code that needs a value asks for it by key with the value it
// falls back to; a key of the wrong type is reported and falls back too, so a hand-edited file never
// stops the game.
class GameSettings {
public:
    // game_settings.json in the assets folder of the running engine's resource loader, else in the
    // folder the loader would pick (beside the executable, else the source checkout's).
    static std::filesystem::path DefaultPath();

    // The settings, read from DefaultPath() on first use. An unreadable file reads as an empty object
    // after one error line.
    static const nlohmann::json& Get();
    // Replaces the settings with the file at `path`; false (one error line, empty settings) when it
    // cannot be read or is not a JSON object.
    static bool Load(const std::filesystem::path& path);
    // The same from the file's text; `origin` names it in the error line.
    static bool LoadText(std::string_view text, std::string_view origin);
    // Replaces the settings with an object built in code (tests).
    static void Set(nlohmann::json settings);
    // Raised by every Load and Set, so that caches built from the settings know to rebuild.
    static int Generation();

    // The value under `key`; `fallback` when the key is missing or (with one error line) of another type.
    static int GetInt(std::string_view key, int fallback);
    static std::string GetString(std::string_view key, std::string_view fallback);
    static bool Contains(std::string_view key);
    // A whole number of the int range, whether the JSON holds it signed or unsigned; nullopt otherwise.
    static std::optional<int> AsInt(const nlohmann::json& value);
};
