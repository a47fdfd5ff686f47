// The track walk over scene tiles, shared by the game board and the editor board.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "puzzle/PathWalk.h"
#include "puzzle/scene/Tile.h"

#include <string_view>
#include <vector>

// Walks the track from `start`, appending the walked tiles to `walked` in walk order; true when the
// walk is complete and ends on `goal`. `tileAt(cell)` gives the scene tile of a cell or nullptr;
// `who` names the caller in the warning about a circling track.
template <class TileAt>
bool WalkTiles(const Tile& start, const Tile* goal, int tileCount, TileAt tileAt,
               std::vector<engine::Handle<Tile>>& walked, std::string_view who) {
    std::vector<GridPos> cells;
    const WalkOutcome outcome = PathWalk::Run(
        start.position,
        [&tileAt](GridPos cell) -> const TileP* {
            const Tile* t = tileAt(cell);
            return t != nullptr ? t->p : nullptr;
        },
        tileCount, cells);
    for (GridPos cell : cells) walked.push_back(tileAt(cell));
    if (outcome == WalkOutcome::Loop) engine::Log::WarningF("{}: the track circles; walk stopped", who);
    return outcome == WalkOutcome::Complete && tileAt(cells.back()) == goal;
}
