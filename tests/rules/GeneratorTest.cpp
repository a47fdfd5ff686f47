// The level generator: determinism for a seed, and levels that meet their plan and the verifier.
#include "rules/Generator.h"
#include "rules/LevelJson.h"
#include "rules/LevelVerifier.h"
#include "rules/StarRules.h"

#include <gtest/gtest.h>

namespace {

// Makes levels from a small 4x4 plan and holds them against both the plan and LevelVerifier, whose
// own optimum must equal the one the generator reports. SmallPlan is the common base, with the
// detour test raising its optimum to 6. A fresh Generator is built for every Make, so no level
// depends on an earlier one. Level seeds and PlanFor are checked without making a level.
LevelPlan SmallPlan(Level::LevelMode mode) {
    LevelPlan s;
    s.mode = mode;
    s.size = 4;
    s.optimum = 4;
    s.trackMin = 5;
    s.trackMax = 7;
    s.empties = 1;
    s.blockers = 1;
    s.slack = 2;
    s.attempts = 200;
    return s;
}

TEST(Generator, SameSeedWritesTheSameRecord) {
    for (const auto mode : {Level::LevelMode::Classic, Level::LevelMode::Star}) {
        // Two separate generators, so a match can only come from the seed and the plan, not from
        // state kept between calls.
        const auto a = Generator(7).Make(SmallPlan(mode));
        const auto b = Generator(7).Make(SmallPlan(mode));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(LevelJson::Format(a->level), LevelJson::Format(b->level));
        // A generator that ignored its seed would pass the equality above; the neighbouring seed 8
        // rules that out.
        const auto other = Generator(8).Make(SmallPlan(mode));
        ASSERT_TRUE(other);
        EXPECT_NE(LevelJson::Format(a->level), LevelJson::Format(other->level));
    }
}

TEST(Generator, LevelSeedsDifferPerPlace) {
    // The place the others are compared with; each line below changes a single argument, so a seed
    // that dropped one of the four would fail on its own line.
    const auto classic = Generator::LevelSeed(1, Level::LevelMode::Classic, 0, 0);
    EXPECT_NE(classic, Generator::LevelSeed(1, Level::LevelMode::Star, 0, 0));
    EXPECT_NE(classic, Generator::LevelSeed(1, Level::LevelMode::Classic, 0, 1));
    EXPECT_NE(classic, Generator::LevelSeed(1, Level::LevelMode::Classic, 1, 0));
    EXPECT_NE(classic, Generator::LevelSeed(2, Level::LevelMode::Classic, 0, 0));
}

TEST(Generator, LevelsMeetTheirSpecAndPassTheVerifier) {
    for (const auto mode : {Level::LevelMode::Classic, Level::LevelMode::Star}) {
        const LevelPlan plan = SmallPlan(mode);
        const auto g = Generator(11).Make(plan);
        ASSERT_TRUE(g);
        const Level& level = g->level;
        EXPECT_LE(std::abs(g->optimum - plan.optimum), plan.tolerance);
        EXPECT_EQ(level.size, 4);
        EXPECT_EQ(level.maps.size(), 16u);
        const Arrangement a = Arrangement::FromLevel(level);
        if (mode == Level::LevelMode::Classic) {
            EXPECT_EQ(level.targetMove, g->optimum + plan.slack);
            EXPECT_EQ(a.StarCount(), 0);
        } else {
            EXPECT_EQ(a.StarCount(), StarRules::STAR_LEVEL_STARS);
            EXPECT_LE(g->plainOptimum, g->optimum);
        }
        // Stops the test on a short path, since front() and back() of an empty vector are
        // undefined.
        ASSERT_GE(level.hintPath.size(), 2u);
        EXPECT_EQ(a.TileAt(level.hintPath.front())->type, TileDefs::Type::Start);
        EXPECT_EQ(a.TileAt(level.hintPath.back())->type, TileDefs::Type::Goal);

        LevelFacts facts;
        EXPECT_EQ(LevelVerifier().Check(level, &facts), std::vector<std::string>{});
        EXPECT_EQ(mode == Level::LevelMode::Star ? facts.starOptimum : facts.optimum, g->optimum);
    }
}

// Where the stars cost extra moves, the level must still end with all three stars as the first complete
// track of some route, and the hint must show the track of the shortest such route.
TEST(Generator, StarDetoursEndWithAllStarsAtTheirFirstCompleteTrack) {
    LevelPlan plan = SmallPlan(Level::LevelMode::Star);
    plan.wantStarDetour = true;
    plan.optimum = 6;
    int detours = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const auto g = Generator(seed).Make(plan);
        ASSERT_TRUE(g);
        // A plain optimum of 5 against 6 with the stars counts as a detour; equal values do not.
        detours += g->plainOptimum < g->optimum ? 1 : 0;
        LevelFacts facts;
        EXPECT_EQ(LevelVerifier().Check(g->level, &facts), std::vector<std::string>{});
        EXPECT_EQ(facts.starOptimum, g->optimum);
        EXPECT_EQ(facts.hintMoves, g->optimum);
    }
    // The wish for a detour is held to at least one of the eight seeds; with none, the loop would
    // have passed without meeting a detour.
    EXPECT_GT(detours, 0);
}

TEST(Generator, PlanRisesFromSingleMovesToLargeBoards) {
    for (const auto mode : {Level::LevelMode::Classic, Level::LevelMode::Star}) {
        for (int l = 0; l < 3; ++l) EXPECT_EQ(Generator::PlanFor(mode, 0, l).optimum, 1);
        EXPECT_EQ(Generator::PlanFor(mode, 0, 4).optimum, 2);
        EXPECT_EQ(Generator::PlanFor(mode, 0, 0).size, 4);
        EXPECT_EQ(Generator::PlanFor(mode, 3, 59).size, 6);
        // These let world 0 pass with any slack up to 1000 and any mean above 0.
        int previousSlack = 1000;
        double previousMean = 0;
        for (int w = 0; w < 4; ++w) {
            double mean = 0;
            // The mean optimum must rise strictly from world to world, while slack, sampled at
            // level 30 alone, may stay equal but not grow.
            for (int l = 0; l < 60; ++l) mean += Generator::PlanFor(mode, w, l).optimum / 60.0;
            EXPECT_GT(mean, previousMean) << "world " << w;
            EXPECT_LE(Generator::PlanFor(mode, w, 30).slack, previousSlack) << "world " << w;
            previousMean = mean;
            previousSlack = Generator::PlanFor(mode, w, 30).slack;
        }
    }
}

}  // namespace
