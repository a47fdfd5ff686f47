// Whether a position ends the level, and with what: the answer the board, the solver, the generator,
// the verifier, the hints and autoplay all take from here.
#pragma once

#include "rules/GridPos.h"
#include "rules/Level.h"
#include "rules/PathWalk.h"
#include "rules/StarRules.h"

#include <optional>
#include <vector>

class Arrangement;

// Play stops the moment the track from the start reaches the goal, whatever stars lie on it: the
// ball runs, and the level is won with the stars on that track. So a position with a complete track
// is final in every mode; no move is ever made from it, and a route that passes through one ends
// there.
struct LevelEnd {
    WalkOutcome outcome = WalkOutcome::NoStart;
    // The walked cells, the start first; when the level ends, its complete track.
    std::vector<GridPos> track;
    // Starred tiles on the complete track (0 while the level goes on).
    int stars = 0;

    bool Ended() const { return outcome == WalkOutcome::Complete; }
};

// What a search or a check wants of the end of a level.
struct EndWish {
    // Star levels: the track carries every starred tile on the board.
    bool allStars = false;
    int starTotal = 0;
    // The track visits exactly these cells in this order (a hint path).
    const std::vector<GridPos>* track = nullptr;
};

struct EndRule {
    // tileAt(GridPos) -> const TileP*, as for PathWalk::Run; `end` is overwritten.
    template <class TileAt>
    static void Evaluate(GridPos start, TileAt&& tileAt, int tileCount, LevelEnd& end) {
        end.outcome = PathWalk::Run(start, tileAt, tileCount, end.track);
        end.stars = end.Ended() ? StarRules::StarsOnTrack(end.track, tileAt) : 0;
    }
    static LevelEnd Evaluate(const Arrangement& arrangement);

    // An ended position meets the wish; a position that has not ended meets none.
    static bool Meets(const LevelEnd& end, const EndWish& wish) {
        if (!end.Ended()) return false;
        if (wish.allStars && end.stars != wish.starTotal) return false;
        if (wish.track != nullptr && end.track != *wish.track) return false;
        return true;
    }

    // The stars a level is won with when `end` is reached after `moves` moves: the collected ones in a
    // Star level, the move-count rating in a Classic level.
    static int StarsEarned(Level::LevelMode mode, int targetMove, int moves, const LevelEnd& end) {
        return StarRules::Stars(mode, targetMove, moves, end.stars);
    }
};
