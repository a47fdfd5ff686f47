// The walk over arrangements, and names of walk outcomes for logs and tool output.
#include "rules/PathWalk.h"

#include "rules/Arrangement.h"

// Gives each walk outcome a fixed text for messages and hands the walk itself to the arrangement,
// keeping no state of its own.
std::string_view PathWalk::OutcomeName(WalkOutcome outcome) {
    switch (outcome) {
        case WalkOutcome::Complete: return "complete";
        case WalkOutcome::NoStart: return "no start tile with a path";
        case WalkOutcome::NoTile: return "track runs into an empty cell or off the board";
        case WalkOutcome::NoPaths: return "track runs into a tile without track";
        case WalkOutcome::NotConnected: return "track runs into a tile that does not join it";
        case WalkOutcome::Loop: return "track circles for ever";
    }
    // Reached only by a value outside the enum, since the switch covers every outcome.
    return "?";
}

WalkResult PathWalk::Walk(const Arrangement& arrangement) { return arrangement.Walk(); }
