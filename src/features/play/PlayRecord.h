// What the board keeps of the level it plays between plays: the best moves, the best stars and the
// header's two names.
#pragma once

#include "engine/ui/Text.h"

#include <string>

// The shipped levels keep theirs under Prefs' current level; a level played as a guest (a code, the
// daily level) keeps its own, so playing it leaves the 480 levels' progress alone. The board reaches
// the one in force through GameFlow::record().
class PlayRecord {
public:
    virtual ~PlayRecord() = default;

    // The fewest moves the level was completed with; -1 when none is known.
    virtual int bestMove() const = 0;
    // Called with the moves of a win that beat bestMove (or the first win).
    virtual void KeepBestMove(int moves) = 0;
    // The best stars known before this play (0 to 3).
    virtual int stars() const = 0;
    // The stars of a win; a keeper never lowers what it had.
    virtual void KeepStars(int stars) = 0;
    // The header's two lines.
    virtual engine::TextContent worldCaption() const = 0;
    virtual engine::TextContent levelCaption() const = 0;

    // Prefs' current mode, world and level.
    static PlayRecord& Shipped();
};
