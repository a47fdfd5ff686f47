// How many stars a finished level earns.
#pragma once

#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/Modes.h"

#include <vector>

struct StarRules {
    // A Star level carries exactly this many starred tiles; a Classic level none.
    static constexpr int STAR_LEVEL_STARS = 3;

    // Classic rating: r = targetMove / moves in single precision; r >= 1 gives 3 stars,
    // 0.75 <= r < 1 gives 2, anything else (including no target, or 0 / 0) gives 1.
    static int ClassicStars(int targetMove, int moves);
    // The most moves a Classic win may take and still earn `stars` (2 or 3) by the rating above; -1
    // when no count earns them (a level without a target earns 1 star whatever the count).
    static int ClassicMostMoves(int targetMove, int stars);

    // Star levels earn the stars the ball collects: the starred tiles on the walked track.
    template <class TileAt>
    static int StarsOnTrack(const std::vector<GridPos>& track, TileAt&& tileAt) {
        int stars = 0;
        for (GridPos p : track) {
            const TileP* tile = tileAt(p);
            if (tile != nullptr && tile->hasStar) ++stars;
        }
        return stars;
    }

    static int Stars(Level::LevelMode mode, int targetMove, int moves, int starsCollected) {
        switch (Modes::Of(mode).starRule) {
            case Modes::StarRule::StarsCollected: return starsCollected;
            case Modes::StarRule::MovesAgainstTarget: return ClassicStars(targetMove, moves);
        }
        return 0;
    }
};
