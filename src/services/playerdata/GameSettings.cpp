// Reads and holds the game's settings file.
#include "services/playerdata/GameSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"

#include <limits>
#include <optional>

namespace {

// The shipped file is a few kilobytes; one this large is not a settings file.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// An empty settings means nothing was loaded yet, which differs from an empty object, the result
// of a failed load. generation rises with each replacement.
struct Loaded {
    std::optional<nlohmann::json> settings;
    int generation = 0;
};

// A function-local static is built on the first call, so the settings can be used even while other
// static objects are being initialised.
Loaded& State() {
    static Loaded loaded;
    return loaded;
}

}  // namespace

std::filesystem::path GameSettings::DefaultPath() {
    // The same assets folder the resource loader reads, so an installed game finds its own file.
    if (engine::Engine* e = engine::Engine::Current())
        if (auto* loader = e->FindService<engine::AssetLoader>()) return loader->assetDirectory() / "game_settings.json";
    // Reached when no engine is running or it has no asset loader.
    return engine::AssetLoader::LocateAssetDirectory() / "game_settings.json";
}

const nlohmann::json& GameSettings::Get() {
    // Load fills settings even when it fails, so the dereference below has a value, and a bad file
    // is read and reported once, not on each call.
    if (!State().settings) Load(DefaultPath());
    return *State().settings;
}

namespace {

// The one place a load ends, good or bad. A problem swaps the parsed value for an empty object, so
// what is stored is an object either way, and generation rises in both cases because the old
// values are gone.
bool Install(nlohmann::json parsed, std::string_view origin, std::string_view problem) {
    if (!problem.empty()) {
        engine::Log::ErrorF("Game settings file '{}' {}; using built-in fallbacks", origin, problem);
        parsed = nlohmann::json::object();
    }
    State().settings = std::move(parsed);
    ++State().generation;
    return problem.empty();
}

// Why a parsed text cannot be the settings; empty when it can.
std::string_view Problem(const nlohmann::json& parsed) {
    if (parsed.is_discarded()) return "is not valid JSON";
    if (!parsed.is_object()) return "does not hold a JSON object";
    return {};
}

}  // namespace

bool GameSettings::Load(const std::filesystem::path& path) {
    engine::FileProblem unread;
    const auto text = engine::ReadRegularFile(path, kMaxFileBytes, unread);
    if (!text) return Install(nlohmann::json::object(), path.string(), unread.reason);
    return LoadText(*text, path.string());
}

bool GameSettings::LoadText(std::string_view text, std::string_view origin) {
    // With exceptions turned off, a syntax error gives a discarded value, which Problem
    // recognises, instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    // Must come before the move below, which empties parsed.
    const std::string_view problem = Problem(parsed);
    return Install(std::move(parsed), origin, problem);
}

std::optional<int> GameSettings::AsInt(const nlohmann::json& value) {
    // True for signed and unsigned integers alike; 20.5, 20.0, "20" and true all stop here.
    if (!value.is_number_integer()) return std::nullopt;
    // An unsigned number read as signed would wrap round into the range ("18446744073709551615" to -1).
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional<int>(static_cast<int>(value.get<std::uint64_t>()))
                   : std::nullopt;
    // The parser holds whole numbers without a minus sign as unsigned, so from a file only
    // negative ones get this far. The range is checked in 64 bits, before the cast could cut the
    // value short.
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// Anything but an object is replaced by an empty one, without an error line.
void GameSettings::Set(nlohmann::json settings) {
    State().settings = settings.is_object() ? std::move(settings) : nlohmann::json::object();
    ++State().generation;
}

int GameSettings::Generation() {
    // Forces the first load, so a cache never records 0 and then sees the number change merely
    // because the settings were read.
    Get();
    return State().generation;
}

// Looks at the key alone: a value of the wrong type, even null, still counts as present.
bool GameSettings::Contains(std::string_view key) { return Get().contains(key); }

int GameSettings::GetInt(std::string_view key, int fallback) {
    const nlohmann::json& s = Get();
    auto it = s.find(key);
    // A missing key is normal and falls back silently; only a value of the wrong type is reported.
    if (it == s.end()) return fallback;
    if (const auto v = AsInt(*it)) return *v;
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
