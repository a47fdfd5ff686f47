// Level records through the asset loader, parsed by the level reader.
#include "features/play/LevelLookup.h"
#include "rules/Modes.h"

#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "rules/Const.h"
#include "rules/LevelJson.h"

#include <fmt/format.h>

std::string LevelLookup::ResourcePath(std::string_view mode, int world, int level) {
    return fmt::format("{}/World_{}/Level_{}", mode, world, level);
}

namespace {

// The record read by the level reader, or nullopt after one log line with the reason.
std::optional<Level> Read(const std::optional<engine::TextAsset>& record) {
    if (!record) return std::nullopt;  // the loader has said why
    try {
        return LevelJson::Parse(record->text);
    } catch (const std::exception& e) {
        engine::Log::ErrorF("level lookup: {} cannot be read: {}", record->filePath.string(), e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<Level> LevelLookup::GetLevel(std::string_view mode, int world, int level) {
    // The stored mode text is player data; only the two mode names may become part of a path.
    if (!Level::ParseMode(mode)) {
        engine::Log::ErrorF("level lookup: unknown mode \"{}\"", mode);
        return std::nullopt;
    }
    const std::string path = ResourcePath(mode, world, level);
    if (world < 0 || world >= Const::NUMWORLD || level < 0 || level >= Const::NUMLEVEL) {
        engine::Log::ErrorF("level lookup: {} is outside the {} worlds of {} levels", path, Const::NUMWORLD,
                            Const::NUMLEVEL);
        return std::nullopt;
    }
    const engine::AssetLoader& loader = engine::Resources::Get();
    const auto file = loader.Find(path, engine::AssetKind::Text);
    if (!file) {
        engine::Log::ErrorF("level lookup: no level record {}", path);
        return std::nullopt;
    }
    if (auto found = Read(loader.LoadText(path))) return found;
    // A record in the user level folder that cannot be played (a damaged or unfinished save) must not
    // take the level away: the shipped record is played instead.
    const auto shipped = loader.Find(path, engine::AssetKind::Text, engine::AssetRoots::ShippedOnly);
    if (!shipped || *shipped == *file) return std::nullopt;
    auto found = Read(loader.LoadText(path, engine::AssetRoots::ShippedOnly));
    if (found)
        engine::Log::WarningF("level lookup: {} refused; playing the shipped {} instead", file->string(), shipped->string());
    return found;
}

engine::UserRecordRule LevelLookup::UserRecords() {
    return {.record = Modes::IsLevelRecordPath, .folder = Modes::IsLevelFolder};
}
