// The track walk over scene tiles, shared by the game board and the editor board.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/Log.h"
#include "rules/EndRule.h"
#include "features/play/Tile.h"

#include <string_view>
#include <vector>

// Asks the end rule about the scene tiles from `start`, appending the walked tiles to `walked` in walk
// order; true when the level ends there, on `goal`. `tileAt(cell)` gives the scene tile of a cell or
// nullptr; `who` names the caller in the warning about a circling track. `ending`, when given,
// receives the rule's whole answer (track and stars).
template <class TileAt>
bool WalkTiles(const Tile& start, const Tile* goal, int tileCount, TileAt tileAt,
               std::vector<engine::Handle<Tile>>& walked, std::string_view who, LevelEnd* ending = nullptr) {
    LevelEnd local;
    LevelEnd& end = ending != nullptr ? *ending : local;
    EndRule::Evaluate(
        start.position,
        [&tileAt](GridPos cell) -> const TileP* {
            const Tile* t = tileAt(cell);
            return t != nullptr ? t->p : nullptr;
        },
        tileCount, end);
    for (GridPos cell : end.track) walked.push_back(tileAt(cell));
    if (end.outcome == WalkOutcome::Loop) engine::Log::WarningF("{}: the track circles; walk stopped", who);
    return end.Ended() && tileAt(end.track.back()) == goal;
}
