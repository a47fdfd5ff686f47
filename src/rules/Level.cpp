// Cell lookup and mode names of the level record.
#include "rules/Level.h"

const TileP* Level::CellAt(GridPos p) const {
    if (!p.InBoard(size)) return nullptr;
    const auto index = static_cast<std::size_t>(p.Index(size));
    return index < maps.size() ? &maps[index] : nullptr;
}

std::string_view Level::ModeName(LevelMode mode) {
    return mode == LevelMode::Star ? "Star" : "Classic";
}

std::optional<Level::LevelMode> Level::ParseMode(std::string_view name) {
    if (name == "Classic") return LevelMode::Classic;
    if (name == "Star") return LevelMode::Star;
    return std::nullopt;
}
