// The modes table and what is read from it: names both ways, the star rule, the level-record paths.
#include "rules/Modes.h"
#include "rules/StarRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Modes, EveryModeNameReadsBackAsItsModeAndNoOtherNameIsAMode) {
    for (const Modes::Mode& row : Modes::kModes) {
        EXPECT_EQ(Level::ModeName(row.id), row.name);
        EXPECT_EQ(Level::ParseMode(row.name), row.id);
        EXPECT_EQ(&Modes::Of(row.id), Modes::Find(row.name));
    }
    for (const char* name : {"", "classic", "Time", "Classic ", "Star\n"}) EXPECT_FALSE(Level::ParseMode(name)) << name;
    // A value outside the enum never reads as some other mode.
    EXPECT_THROW(Level::ModeName(static_cast<Level::LevelMode>(Modes::kModes.size())), std::out_of_range);
}

TEST(Modes, TheStarRuleOfTheRowDecidesHowStarsAreCounted) {
    for (const Modes::Mode& row : Modes::kModes) {
        // 10 moves against a target of 5 and two stars collected: one star by moves, two by collection.
        const int expected = row.starRule == Modes::StarRule::StarsCollected ? 2 : StarRules::ClassicStars(5, 10);
        EXPECT_EQ(StarRules::Stars(row.id, 5, 10, 2), expected) << row.name;
        EXPECT_EQ(Modes::CollectsStars(row.id), row.starRule == Modes::StarRule::StarsCollected);
    }
}

TEST(Modes, LevelRecordPathsNameAModeOfTheTableAndDecimalIndices) {
    for (const Modes::Mode& row : Modes::kModes) {
        EXPECT_TRUE(Modes::IsLevelRecordPath(std::string(row.name) + "/World_3/Level_59"));
        EXPECT_TRUE(Modes::IsLevelFolder(std::string(row.name) + "/World_0"));
    }
    for (const char* path : {"achievements", "Ad/settings", "Classic/World_0", "Classic/World_/Level_1",
                             "Classic/World_0/Level_x", "Classic/World_0/Level_1/x", "Ad/World_0/Level_1",
                             "Time/World_0/Level_0", "/World_0/Level_0"})
        EXPECT_FALSE(Modes::IsLevelRecordPath(path)) << path;
}
