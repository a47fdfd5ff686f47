// A cell address on a board: x the column from the left, y the row from the bottom.
#pragma once

#include "rules/TileDefs.h"

#include <compare>

// The engine-side board keys its tile map by a three-float vector; value-level code keeps whole
// numbers so that equality is exact by construction.
struct GridPos {
    int x = 0;
    int y = 0;

    constexpr GridPos Step(TileDefs::Path p) const { return {x + TileDefs::PathDx(p), y + TileDefs::PathDy(p)}; }
    constexpr bool InBoard(int size) const { return x >= 0 && y >= 0 && x < size && y < size; }
    // Index in a level's maps: the bottom row first, left to right.
    constexpr int Index(int size) const { return y * size + x; }
    static constexpr GridPos FromIndex(int index, int size) { return {index % size, index / size}; }

    friend constexpr bool operator==(GridPos, GridPos) = default;
    friend constexpr auto operator<=>(GridPos, GridPos) = default;
};
