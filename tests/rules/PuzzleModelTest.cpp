// The value-level rules the board, editor and solver share: grid indexes, the move rule, the walk, stars.
#include "support/BoardText.h"

#include "rules/LevelJson.h"
#include "rules/StarRules.h"

#include <gtest/gtest.h>

namespace {

using P = TileDefs::Path;

TEST(LevelModel, MapsIndexesRunFromTheBottomRow) {
    EXPECT_EQ(GridPos::FromIndex(5, 4), (GridPos{1, 1}));
    EXPECT_EQ(GridPos::FromIndex(3, 4), (GridPos{3, 0}));
    EXPECT_EQ(GridPos::FromIndex(12, 4), (GridPos{0, 3}));
    EXPECT_EQ((GridPos{0, 3}).Index(4), 12);

    // A None entry and an entry past the end of maps are both empty cells, whatever they list.
    Level level;
    level.size = 2;
    level.maps = {TileP{TileDefs::Type::Start, {P::Right}, false}, TileP{TileDefs::Type::None, {P::Up}, true}};
    const Arrangement a = Arrangement::FromLevel(level);
    EXPECT_NE(a.TileAt({0, 0}), nullptr);
    EXPECT_EQ(a.TileAt({1, 0}), nullptr);
    EXPECT_EQ(a.TileAt({0, 1}), nullptr);
    EXPECT_EQ(a.ToMaps().size(), 4u);
    EXPECT_EQ(a.StarCount(), 0);
}

TEST(LevelModel, RecordsRoundTripThroughTheirText) {
    Level level = LevelFromText(Level::LevelMode::Star, 0, {"N-* ..", "S> G<"}, {{0, 0}, {1, 0}});
    const std::string text = LevelJson::Format(level);
    EXPECT_EQ(LevelJson::Parse(text), level);
    // The documented spelling, which tools outside the code read.
    EXPECT_EQ(text.rfind("{\"mode\": \"Star\", \"size\": 2, \"targetMove\": 0,\n \"maps\": [\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n  {\"type\": \"Normal\", \"paths\": [\"Left\", \"Right\"], \"hasStar\": true}"), std::string::npos);
    EXPECT_NE(text.find("{\"type\": \"None\", \"paths\": [], \"hasStar\": false}"), std::string::npos);
    EXPECT_NE(text.find(" \"hintPath\": [[0, 0], [1, 0]]}"), std::string::npos);
    EXPECT_THROW(LevelJson::Parse(R"({"maps": [{"type": "Normal", "paths": ["Upp"]}]})"), LevelFormatError);
    EXPECT_THROW(LevelJson::Parse(R"({"size": 2, "hintPath": [[0, 2]]})"), LevelFormatError);
}

TEST(MoveRule, OnlyNormalTilesSlideIntoEmptyCellsOnTheBoard) {
    const auto a = BoardFromText({"N- F| ..", "S> N| G<", ".. .. .."});
    EXPECT_TRUE(a.CanMove({{1, 1}, P::Down}));
    EXPECT_FALSE(a.CanMove({{1, 1}, P::Up}));      // occupied
    EXPECT_FALSE(a.CanMove({{0, 2}, P::Up}));      // off the board
    EXPECT_FALSE(a.CanMove({{0, 2}, P::Right}));   // occupied by a fixed tile
    EXPECT_FALSE(a.CanMove({{1, 2}, P::Right}));   // fixed tiles never move
    EXPECT_FALSE(a.CanMove({{0, 1}, P::Down}));    // nor does the start
    EXPECT_FALSE(a.CanMove({{2, 0}, P::Up}));      // an empty cell has nothing to move
    ASSERT_EQ(a.LegalMoves().size(), 1u);          // the corner tile is boxed in by start and fixed tile
    EXPECT_EQ(a.LegalMoves()[0], (GridMove{{1, 1}, P::Down}));
}

struct WalkCase {
    const char* name;
    std::vector<std::string> rows;
    WalkOutcome outcome;
    std::vector<GridPos> cells;
};

class Walks : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walks, FollowTheTrackFromTheStart) {
    const WalkResult r = PathWalk::Walk(BoardFromText(GetParam().rows));
    EXPECT_EQ(r.outcome, GetParam().outcome) << PathWalk::OutcomeName(r.outcome);
    EXPECT_EQ(r.cells, GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, Walks,
    ::testing::Values(
        WalkCase{"StartNextToGoal", {".. ..", "S> G<"}, WalkOutcome::Complete, {{0, 0}, {1, 0}}},
        WalkCase{"GoalNotEnteredThroughItsPath", {".. ..", "S> G^"}, WalkOutcome::NotConnected, {{0, 0}, {1, 0}}},
        WalkCase{"OffTheBoard", {".. ..", "S< G<"}, WalkOutcome::NoTile, {{0, 0}}},
        WalkCase{"IntoAnEmptyCell", {".. .. ..", "S> .. G<", ".. .. .."}, WalkOutcome::NoTile, {{0, 1}}},
        WalkCase{"TileWithoutTrack", {".. .. ..", "S> F G<", ".. .. .."}, WalkOutcome::NoPaths, {{0, 1}}},
        // The bend [Down, Right] entered from below turns right; from the left it does not join.
        WalkCase{"BendFromBelow", {"Nr G< ..", "S^ .. ..", ".. .. .."}, WalkOutcome::Complete, {{0, 1}, {0, 2}, {1, 2}}},
        WalkCase{"BendFromTheLeft", {"S> Nr G<", ".. .. ..", ".. .. .."}, WalkOutcome::NotConnected, {{0, 2}, {1, 2}}},
        WalkCase{"ThroughFixedTiles", {".. .. .. ..", "S> F- N- G<", ".. .. .. ..", ".. .. .. .."}, WalkOutcome::Complete,
                 {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        WalkCase{"NoStart", {".. ..", "N- G<"}, WalkOutcome::NoStart, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathWalk, TilesThatCircleAreCaughtNotFollowedForEver) {
    // Tiles listing a side twice can send the walk round a loop; the walk stops with Loop.
    Arrangement a = BoardFromText({"Nr N7 ..", "NL NJ ..", ".. .. .."});
    a.Set({0, 0}, TileP{TileDefs::Type::Start, {P::Up}, false});
    a.Set({0, 1}, TileP{TileDefs::Type::Normal, {P::Down, P::Up, P::Down, P::Right}, false});
    a.Set({1, 1}, TileP{TileDefs::Type::Normal, {P::Left, P::Up}, false});
    a.Set({1, 2}, TileP{TileDefs::Type::Normal, {P::Down, P::Left}, false});
    a.Set({0, 2}, TileP{TileDefs::Type::Normal, {P::Right, P::Down}, false});
    EXPECT_EQ(a.Walk().outcome, WalkOutcome::Loop);
}

TEST(StarRules, ClassicRatingFollowsTheMoveRatio) {
    struct Case { int target, moves, stars; };
    for (const Case c : {Case{10, 10, 3}, Case{10, 13, 2}, Case{10, 14, 1}, Case{10, 7, 3}, Case{0, 5, 1}, Case{4, 3, 3}}) {
        EXPECT_EQ(StarRules::ClassicStars(c.target, c.moves), c.stars) << c.target << "/" << c.moves;
    }
    EXPECT_EQ(StarRules::Stars(Level::LevelMode::Star, 10, 50, 2), 2);
}

TEST(StarRules, TheMostMovesForEachStarAreTheRatingsOwnEdges) {
    for (int target = 1; target <= 60; ++target)
        for (const int stars : {2, 3}) {
            const int most = StarRules::ClassicMostMoves(target, stars);
            EXPECT_GE(StarRules::ClassicStars(target, most), stars) << target << " " << stars;
            EXPECT_LT(StarRules::ClassicStars(target, most + 1), stars) << target << " " << stars;
        }
    EXPECT_EQ(StarRules::ClassicMostMoves(10, 3), 10);
    EXPECT_EQ(StarRules::ClassicMostMoves(10, 2), 13);
    EXPECT_EQ(StarRules::ClassicMostMoves(0, 3), -1);
    EXPECT_EQ(StarRules::ClassicMostMoves(10, 1), -1);
}

}  // namespace
