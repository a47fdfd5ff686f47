// One recorded move of the board's undo and redo record.
#pragma once

#include "engine/core/Lifetime.h"
#include "rules/GridPos.h"

class Tile;

struct AMove {
    engine::Handle<Tile> tile;
    GridPos fromPosition;
    GridPos toPosition;
};
