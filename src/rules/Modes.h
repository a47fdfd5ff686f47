// The game's modes, one row each: whatever differs between Classic and Star is read from this table by
// the level reader and writer, the stored keys, the screens, the star rule, the guides, the
// achievements, the command line and the asset loader's rule for level records.
#pragma once

#include "rules/Level.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Modes {

// How a won level's stars are counted.
enum class StarRule {
    MovesAgainstTarget,  // the move count against the level's targetMove (StarRules::ClassicStars)
    StarsCollected,      // the starred tiles the ball rolls over; a level carries three and must let
                         // a player collect all of them
};

// The first-move guide a mode's first level shows.
enum class FirstMoveGuide { Classic, Star };

struct Mode {
    Level::LevelMode id;
    // The record's "mode" field, the level records' folder (<name>/World_<w>/Level_<l>), the part of the
    // stored progress keys ("num_star_<name>_<w>_<l>"), the achievements' type suffix ("kind:<name>"),
    // the home button's object name and the command line's --mode value.
    std::string_view name;
    std::string_view title;   // the screens' name of the mode
    std::string_view icon;    // picture: the mode's icon on its home button and on Play
    std::string_view button;  // picture: its home button
    StarRule starRule;
    FirstMoveGuide guide;
};

// In the order of Level::LevelMode's values, which index the table.
inline constexpr std::array<Mode, 2> kModes{{
    {Level::LevelMode::Classic, "Classic", "经典模式", "icons/classic.png", "ui/button_blue.png",
     StarRule::MovesAgainstTarget, FirstMoveGuide::Classic},
    {Level::LevelMode::Star, "Star", "星星模式", "icons/star.png", "ui/button_orange.png",
     StarRule::StarsCollected, FirstMoveGuide::Star},
}};

consteval bool RowsFollowTheEnum() {
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        if (static_cast<std::size_t>(kModes[i].id) != i) return false;
    }
    return true;
}
static_assert(RowsFollowTheEnum(), "kModes lists the modes in the order of Level::LevelMode");

// The mode world select and level select show before the player picks one.
inline constexpr Level::LevelMode kDefaultSelectedMode = Level::LevelMode::Classic;
// Where Play starts on a fresh install.
inline constexpr Level::LevelMode kFirstContinueMode = Level::LevelMode::Star;

// The row of a mode. A value outside the enum (only reachable by a cast) is a programming error and
// throws std::out_of_range rather than reading as some other mode.
const Mode& Of(Level::LevelMode mode);
// The row of a mode name, or none for a name no mode has.
const Mode* Find(std::string_view name);
std::optional<Level::LevelMode> Parse(std::string_view name);

// Whether a level of this mode counts the stars its ball collects (and so must carry three).
bool CollectsStars(Level::LevelMode mode);
// Whether a level of this mode is rated by its move count against the target.
bool RatesMoves(Level::LevelMode mode);

// Whether a resource path names a level record: "<Mode>/World_<w>/Level_<l>" for a mode of the table and
// decimal indices ("Classic/World_0/Level_3", "Star/World_2/Level_59"). The asset loader reads only these
// from the player's level folder.
bool IsLevelRecordPath(std::string_view resourcePath);
// Whether a folder holds level records: "<Mode>/World_<w>".
bool IsLevelFolder(std::string_view folder);

}  // namespace Modes
