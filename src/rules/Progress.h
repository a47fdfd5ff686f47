// The pure rules of moving through the levels: what follows a level, and which move count is a new best.
#pragma once

#include "rules/Const.h"

namespace Progress {

struct LevelPlace {
    int world = 0;
    int level = 0;
    friend bool operator==(const LevelPlace&, const LevelPlace&) = default;
};

// Whether a level is the last of its world.
constexpr bool IsLastOfWorld(LevelPlace p) { return p.level == Const::NUMLEVEL - 1; }

// Where play continues after a level: the next level of the world, the next world's first level after a
// world's last one, and the same level after the last world's last level (there is no level after it).
constexpr LevelPlace Following(LevelPlace p) {
    if (!IsLastOfWorld(p)) return {p.world, p.level + 1};
    if (p.world + 1 < Const::NUMWORLD) return {p.world + 1, 0};
    return p;
}

// Whether `moves` is worth storing as the best when `best` is stored (-1: none yet).
constexpr bool IsNewBest(int moves, int best) { return moves >= 0 && (best == -1 || moves < best); }

}  // namespace Progress
