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
    const auto record = engine::Resources::Load(path);
    if (!record) {
        engine::Log::ErrorF("level lookup: no level record {}", path);
        return std::nullopt;
    }
    try {
        return LevelJson::Parse(record->text);
    } catch (const std::exception& e) {
        engine::Log::ErrorF("level lookup: {} cannot be read: {}", record->filePath.string(), e.what());
        return std::nullopt;
    }
}

engine::UserRecordRule LevelLookup::UserRecords() {
    return {.record = Modes::IsLevelRecordPath, .folder = Modes::IsLevelFolder};
}
