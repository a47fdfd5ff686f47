// Reads and holds the game's settings file.
#include "playerdata/GameSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#include <fstream>
#include <limits>
#include <optional>

namespace {

// Keeps one JSON object for the whole process and answers typed lookups from it. The first read
// through Get loads the default path, while Load and Set replace the whole object and step a
// counter, so a caller can compare Generation values to see whether something it cached is stale.
// Whatever the source, the stored value is a JSON object, and the getters rely on that when they
// call find without checking the type.
struct Loaded {
    std::optional<nlohmann::json> settings;
    int generation = 0;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

}  // namespace

std::filesystem::path GameSettings::DefaultPath() {
    // The same assets folder the resource loader reads, so an installed game finds its own file.
    if (engine::Engine* e = engine::Engine::Current())
        if (auto* loader = e->FindService<engine::AssetLoader>()) return loader->assetDirectory() / "game_settings.json";
    return engine::AssetLoader::LocateAssetDirectory() / "game_settings.json";
}

const nlohmann::json& GameSettings::Get() {
    // Load fills settings even when it fails, so the dereference below holds and a missing file is
    // tried once, not on every read.
    if (!State().settings) Load(DefaultPath());
    return *State().settings;
}

bool GameSettings::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    nlohmann::json parsed;
    std::string problem;
    if (!in) {
        problem = "cannot be opened";
    } else {
        // The false turns exceptions off: bad text, an empty file included, comes back as a
        // discarded value.
        parsed = nlohmann::json::parse(in, nullptr, false);
        if (parsed.is_discarded())
            problem = "is not valid JSON";
        else if (!parsed.is_object())
            problem = "does not hold a JSON object";
    }
    if (!problem.empty()) {
        engine::Log::ErrorF("Game settings file '{}' {}; using built-in fallbacks", path.string(), problem);
        // A failed load also drops the settings held before; the getters then return their
        // callers' fallbacks.
        parsed = nlohmann::json::object();
    }
    State().settings = std::move(parsed);
    ++State().generation;
    return problem.empty();
}

void GameSettings::Set(nlohmann::json settings) {
    State().settings = settings.is_object() ? std::move(settings) : nlohmann::json::object();
    ++State().generation;
}

int GameSettings::Generation() {
    // Forces the first load, so the first call returns 1 rather than 0 and a later read does not
    // look like a change.
    Get();
    return State().generation;
}

bool GameSettings::Contains(std::string_view key) { return Get().contains(key); }

int GameSettings::GetInt(std::string_view key, int fallback) {
    const nlohmann::json& s = Get();
    auto it = s.find(key);
    if (it == s.end()) return fallback;
    if (it->is_number_integer()) {
        // Read as 64 bits so the range test sees the real value: 3000000000 is an integer but
        // exceeds 2147483647, so it is logged and the fallback returned. A value written as 5.0 is
        // refused earlier, being a float.
        const auto v = it->get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    engine::Log::ErrorF("Game setting \"{}\" should be a whole number in the int range but is {}; using {}", key,
                        it->dump(), fallback);
    return fallback;
}

std::string GameSettings::GetString(std::string_view key, std::string_view fallback) {
    const nlohmann::json& s = Get();
    auto it = s.find(key);
    if (it == s.end()) return std::string(fallback);
    if (it->is_string()) return it->get<std::string>();
    engine::Log::ErrorF("Game setting \"{}\" should be a text but is {}; using \"{}\"", key, it->dump(), fallback);
    return std::string(fallback);
}
