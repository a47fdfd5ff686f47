// Cell lookup and mode names of the level record (the names are the modes table's).
#include "rules/Level.h"

#include "rules/Modes.h"

const TileP* Level::CellAt(GridPos p) const {
    if (!p.InBoard(size)) return nullptr;
    const auto index = static_cast<std::size_t>(p.Index(size));
    return index < maps.size() ? &maps[index] : nullptr;
}

std::string_view Level::ModeName(LevelMode mode) { return Modes::Of(mode).name; }

std::optional<Level::LevelMode> Level::ParseMode(std::string_view name) { return Modes::Parse(name); }
