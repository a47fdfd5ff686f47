// The optimal solver: fewest forward moves from an arrangement to an ending of the level that meets a wish.
#pragma once

#include "rules/Arrangement.h"
#include "rules/GridMove.h"
#include "rules/GridPos.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class SolveStatus {
    Solved,          // moves lead to a goal arrangement, and no shorter list does
    Unsolvable,      // every reachable arrangement was searched; no ending meets the wish
    BudgetExceeded,  // the state budget ran out before a goal was met
    Invalid,         // the board cannot be searched (no start tile, too many cells or kinds)
};

struct SolveOptions {
    // Stored arrangements at most; each costs 8 bytes per 64 bits of state plus about 7 for the hash table.
    std::size_t stateBudget = 8'000'000;
    // Every complete track ends the level (EndRule), so the search never moves on from one; these
    // say which endings count as goals, the others being dead ends.
    // Star levels: the ending track passes every starred tile on the board.
    bool collectAllStars = false;
    // When set, the ending track visits exactly these cells in this order (a hint path check).
    std::optional<std::vector<GridPos>> requiredTrack;
};

struct SolveResult {
    SolveStatus status = SolveStatus::Invalid;
    std::vector<GridMove> moves;
    // The arrangement after the moves and its complete track; meaningful when Solved.
    Arrangement solved;
    std::vector<GridPos> track;
    int stars = 0;  // starred tiles on that track
    std::size_t statesStored = 0;
    // Most bytes the search's own tables held at once.
    std::size_t peakBytes = 0;
    // Why the board is Invalid.
    std::string error;

    bool Solved() const { return status == SolveStatus::Solved; }
    int MoveCount() const { return static_cast<int>(moves.size()); }
};

// Breadth-first search over arrangements of tile kinds. Start, goal and fixed cells never change,
// so a state is only the contents of the other cells; equal descriptions are one kind, so swapping
// two identical tiles is no new state. States are packed into up to 192 bits and kept in an
// open-addressing hash set; every new state asks the game's own end rule. The memory is the search's
// own and is given back when Solve returns.
class Solver {
public:
    static SolveResult Solve(const Arrangement& start, const SolveOptions& options = {});
    static std::string_view StatusName(SolveStatus status);
};
