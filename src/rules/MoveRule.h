// The slide rule shared by the board, the editor and the solver.
#pragma once

#include "rules/GridPos.h"
#include "rules/TileDefs.h"

// A tile moves one cell per move, into an empty cell inside the board; the board never pushes a
// row of tiles. Only Normal tiles move at all.
struct MoveRule {
    static constexpr bool IsMovable(TileDefs::Type type) { return type == TileDefs::Type::Normal; }

    // The board's half of the rule (its CanMove): the target cell lies on the board and holds no
    // tile. hasTileAt(GridPos) -> bool answers from the caller's own tile map.
    template <class HasTileAt>
    static bool CanMove(int size, GridPos from, TileDefs::Path direction, HasTileAt&& hasTileAt) {
        const GridPos target = from.Step(direction);
        return target.InBoard(size) && !hasTileAt(target);
    }
};
