// The end of a level over value-level arrangements.
#include "rules/EndRule.h"

#include "rules/Arrangement.h"

LevelEnd EndRule::Evaluate(const Arrangement& arrangement) {
    LevelEnd end;
    const auto start = arrangement.FindStart();
    if (!start) return end;
    Evaluate(*start, [&arrangement](GridPos p) { return arrangement.TileAt(p); }, arrangement.TileCount(), end);
    return end;
}
