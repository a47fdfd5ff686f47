// What follows a level, and which move counts are a new best.
#include "rules/Progress.h"

#include <gtest/gtest.h>

TEST(Progress, PlayContinuesAtTheNextLevelTheNextWorldOrStaysOnTheVeryLast) {
    using P = Progress::LevelPlace;
    // Indices start at zero, so the last one is the count less one.
    const int lastLevel = Const::NUMLEVEL - 1;
    const int lastWorld = Const::NUMWORLD - 1;
    const struct {
        P from, to;
    } cases[] = {
        {{0, 0}, {0, 1}},
        {{1, lastLevel - 1}, {1, lastLevel}},
        {{0, lastLevel}, {1, 0}},
        {{lastWorld, lastLevel}, {lastWorld, lastLevel}},
    };
    for (const auto& c : cases) EXPECT_EQ(Progress::Following(c.from), c.to) << c.from.world << "/" << c.from.level;
}

TEST(Progress, OnlyFewerMovesThanTheStoredBestAreANewBest) {
    // A stored -1 means no best yet, so 7 counts although it is not below -1.
    EXPECT_TRUE(Progress::IsNewBest(7, -1));
    EXPECT_TRUE(Progress::IsNewBest(6, 7));
    EXPECT_FALSE(Progress::IsNewBest(7, 7));
    // A negative move count is no result, even with nothing stored.
    EXPECT_FALSE(Progress::IsNewBest(-1, -1));
}
