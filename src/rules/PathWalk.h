// The track walk from the start tile: does the track reach the goal, and through which cells.
#pragma once

#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/TileDefs.h"

#include <string_view>
#include <vector>

enum class WalkOutcome {
    Complete,      // entered the goal tile through one of its paths
    NoStart,       // no start tile, or one without paths
    NoTile,        // the track leads off the board or into an empty cell
    NoPaths,       // the next tile carries no track
    NotConnected,  // the next tile has no path facing back; it is the last cell listed
    Loop,          // the walk came round to a cell and heading it had already been in
};

struct WalkResult {
    WalkOutcome outcome = WalkOutcome::NoStart;
    // Cells of the tiles met, in walk order, the start first; on success the goal last.
    std::vector<GridPos> cells;

    bool Complete() const { return outcome == WalkOutcome::Complete; }
};

class Arrangement;

class PathWalk {
public:
    static std::string_view OutcomeName(WalkOutcome outcome);

    // The walk over a value-level arrangement (the same as Arrangement::Walk).
    static WalkResult Walk(const Arrangement& arrangement);

    // tileAt(GridPos) -> const TileP*: the tile in a cell, or nullptr for an empty cell and for
    // every cell off the board. tileCount bounds the walk: a walk is in one of at most
    // 4 * tileCount (tile, heading) states, so one that takes more steps is circling for ever
    // (possible only with tiles of repeated or more than two sides). cells is cleared first.
    template <class TileAt>
    static WalkOutcome Run(GridPos start, TileAt&& tileAt, int tileCount, std::vector<GridPos>& cells);

    template <class TileAt>
    static WalkResult Run(GridPos start, TileAt&& tileAt, int tileCount) {
        WalkResult result;
        result.outcome = Run(start, tileAt, tileCount, result.cells);
        return result;
    }
};

template <class TileAt>
WalkOutcome PathWalk::Run(GridPos start, TileAt&& tileAt, int tileCount, std::vector<GridPos>& cells) {
    using Path = TileDefs::Path;
    cells.clear();
    const TileP* startTile = tileAt(start);
    if (startTile == nullptr || startTile->paths.empty()) return WalkOutcome::NoStart;

    // The start tile leaves through its first path only, whatever else it lists.
    Path out = startTile->paths.front();
    cells.push_back(start);
    GridPos current = start;
    const int maxSteps = 4 * (tileCount > 0 ? tileCount : 1);
    for (int step = 0; step < maxSteps; ++step) {
        const GridPos nextPos = current.Step(out);
        const TileP* next = tileAt(nextPos);
        if (next == nullptr) return WalkOutcome::NoTile;
        if (next->paths.empty()) return WalkOutcome::NoPaths;

        // The entry is any path facing back; the exit is the last other path in stored order,
        // Down when there is none (a one-path goal or a tile whose paths all face back).
        bool connected = false;
        Path exit = Path::Down;
        for (Path p : next->paths) {
            if (TileDefs::AreOpposite(p, out)) {
                connected = true;
            } else {
                exit = p;
            }
        }
        cells.push_back(nextPos);
        out = exit;
        if (!connected) return WalkOutcome::NotConnected;
        if (next->type == TileDefs::Type::Goal) return WalkOutcome::Complete;
        current = nextPos;
    }
    return WalkOutcome::Loop;
}
