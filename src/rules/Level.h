// The level record and its cell description, as the shipped records and the editor store them.
#pragma once

#include "rules/GridPos.h"
#include "rules/TileDefs.h"

#include <optional>
#include <string_view>
#include <vector>

// One cell of a level. paths are the sides the track leaves through, in stored order: a start
// tile uses only its first entry, a goal tile has one, a track tile two, a blocker none.
struct TileP {
    TileDefs::Type type = TileDefs::Type::None;
    std::vector<TileDefs::Path> paths;
    bool hasStar = false;

    bool IsEmpty() const { return type == TileDefs::Type::None; }
    friend bool operator==(const TileP&, const TileP&) = default;
};

struct Level {
    // Classic levels rate the move count against targetMove; Star levels count collected stars.
    enum class LevelMode { Classic = 0, Star = 1 };

    LevelMode mode = LevelMode::Classic;
    int size = 4;
    // 0 means the level has no target (shown as "-").
    int targetMove = 0;
    // Cell (x, y) is entry y * size + x; missing entries are empty cells, extra ones are ignored.
    std::vector<TileP> maps;
    // Cells of the solved track from the start cell to the goal cell; empty when there is no hint.
    std::vector<GridPos> hintPath;

    // The description of a cell, or none for a cell past the end of maps or off the board.
    const TileP* CellAt(GridPos p) const;

    static std::string_view ModeName(LevelMode mode);
    static std::optional<LevelMode> ParseMode(std::string_view name);

    friend bool operator==(const Level&, const Level&) = default;
};
