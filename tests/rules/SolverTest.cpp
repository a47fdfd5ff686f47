// The optimal solver on hand-made boards whose answers are known, and the move text form.
#include "support/BoardText.h"

#include "rules/LevelJson.h"
#include "rules/Solver.h"

#include <gtest/gtest.h>

namespace {

struct SolveCase {
    const char* name;
    std::vector<std::string> rows;
    bool collectAllStars;
    SolveStatus status;
    std::string moves;  // the expected optimal moves where only one list is optimal
};

class SolverCases : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolverCases, FindsTheKnownOptimum) {
    const SolveCase& c = GetParam();
    const Arrangement start = BoardFromText(c.rows);
    SolveOptions options;
    options.collectAllStars = c.collectAllStars;
    const SolveResult r = Solver::Solve(start, options);
    ASSERT_EQ(r.status, c.status) << Solver::StatusName(r.status) << " " << r.error;
    if (!r.Solved()) return;
    EXPECT_EQ(GridMove::ListToText(r.moves), c.moves);

    // The moves are legal one after another and end in the reported, solved arrangement.
    // No earlier position of the route ends the level: play would stop there.
    Arrangement a = start;
    for (const GridMove& m : r.moves) {
        ASSERT_FALSE(a.End().Ended()) << "the level ends before " << m.ToText();
        ASSERT_TRUE(a.Apply(m)) << m.ToText();
    }
    EXPECT_EQ(a, r.solved);
    const WalkResult walk = a.Walk();
    EXPECT_TRUE(walk.Complete());
    EXPECT_EQ(walk.cells, r.track);
    if (c.collectAllStars) {
        EXPECT_EQ(a.StarsOnTrack(r.track), a.StarCount());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SolverCases,
    ::testing::Values(
        SolveCase{"AlreadySolved", {".. ..", "S> G<"}, false, SolveStatus::Solved, ""},
        SolveCase{"OneSlideFillsTheGap", {".. .. ..", "S> .. G<", ".. N- .."}, false, SolveStatus::Solved, "1,0>Up"},
        SolveCase{"TileTravelsTwoCells", {".. .. ..", "S> .. G<", ".. .. N-"}, false, SolveStatus::Solved,
                  "2,0>Left 1,0>Up"},
        // A bend route through three tiles, each one slide away from its place.
        SolveCase{"BendRoute",
                  {"N7 .. ..", ".. Gv ..", "S> .. NJ"},
                  false, SolveStatus::Solved, "2,0>Left"},
        SolveCase{"WrongShapeOnly", {".. .. ..", "S> .. G<", ".. N| .."}, false, SolveStatus::Unsolvable, ""},
        SolveCase{"FixedTileBlocksTheWay", {".. F ..", "S> .. G<", ".. F N-"}, false, SolveStatus::Unsolvable, ""},
        // The plain tile fills the gap at once; the starred one needs the plain one out of its way.
        SolveCase{"PlainWithoutStars", {".. .. ..", "S> .. G<", "N-* N- .."}, false, SolveStatus::Solved, "1,0>Up"},
        SolveCase{"StarsCostADetour", {".. .. ..", "S> .. G<", "N-* N- .."}, true, SolveStatus::Solved,
                  "1,0>Right 0,0>Right 1,0>Up"},
        // The plain straight can only leave the starred one's way through the gap, and filling the gap
        // ends the level without the star: no route ends with it.
        SolveCase{"StarOnlyPastACompleteTrack", {"F N-* F F", "F N- F F", "S> .. G< F", "F .. F F"}, true,
                  SolveStatus::Unsolvable, ""},
        SolveCase{"PlainPastACompleteTrack", {"F N-* F F", "F N- F F", "S> .. G< F", "F .. F F"}, false,
                  SolveStatus::Solved, "1,2>Down"},
        // Complete at the start, without the star: the level is over before any move.
        SolveCase{"CompleteAtTheStartWithoutTheStar", {".. N-* ..", "S> N- G<", ".. .. .."}, true,
                  SolveStatus::Unsolvable, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solver, IdenticalTilesAreOneKind) {
    // The start leaves the board, so the whole space is searched: six alike tiles and one gap in
    // seven cells make seven arrangements, however the tiles trade places round the two loops.
    const auto alike = BoardFromText({"N- N- G>", "N- N- N-", "S< N- .."});
    const SolveResult r = Solver::Solve(alike);
    EXPECT_EQ(r.status, SolveStatus::Unsolvable);
    EXPECT_EQ(r.statesStored, 7u);

    const auto distinct = BoardFromText({"N- N| G>", "NL NJ Nr", "S< N7 .."});
    EXPECT_GT(Solver::Solve(distinct).statesStored, 7u);
}

TEST(Solver, StateBudgetStopsTheSearch) {
    const auto board = BoardFromText({".. .. ..", "S> .. G<", ".. .. N-"});
    SolveOptions options;
    options.stateBudget = 2;
    const SolveResult r = Solver::Solve(board, options);
    EXPECT_EQ(r.status, SolveStatus::BudgetExceeded);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_LE(r.statesStored, 2u);
}

TEST(Solver, RequiredTrackSelectsTheSolution) {
    // Two routes close the track: up the right column (one slide) or through the middle with
    // bends; asking for the middle route gives a solution laying exactly that route.
    const auto board = BoardFromText({"Nr .. Gv", "NJ N| ..", "S> N- NJ"});
    const SolveResult quick = Solver::Solve(board);
    ASSERT_TRUE(quick.Solved());
    EXPECT_EQ(GridMove::ListToText(quick.moves), "1,1>Right");

    const std::vector<GridPos> middle{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}};
    SolveOptions options;
    options.requiredTrack = middle;
    const SolveResult r = Solver::Solve(board, options);
    ASSERT_TRUE(r.Solved()) << Solver::StatusName(r.status);
    EXPECT_EQ(r.track, middle);
    EXPECT_GT(r.MoveCount(), 1);

    options.requiredTrack = std::vector<GridPos>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(Solver::Solve(board, options).status, SolveStatus::Unsolvable);
}

// A shipped level whose shortest all-stars route used to complete a track at its second move, so the
// game ended it there with one star: the real optimum is longer.
TEST(Solver, AllStarsRouteNeverPassesACompleteTrack) {
    const Level level = LevelJson::Load(std::string(GM_PUZZLE_FIXTURES) + "/star_route_past_complete_track.json");
    const Arrangement start = Arrangement::FromLevel(level);
    SolveOptions options;
    options.collectAllStars = true;
    const SolveResult r = Solver::Solve(start, options);
    ASSERT_TRUE(r.Solved()) << Solver::StatusName(r.status);
    EXPECT_EQ(r.MoveCount(), 5);
    EXPECT_EQ(r.stars, 3);
    Arrangement a = start;
    for (const GridMove& m : r.moves) {
        ASSERT_FALSE(a.End().Ended()) << "the level ends before " << m.ToText();
        ASSERT_TRUE(a.Apply(m));
    }
    const LevelEnd end = a.End();
    EXPECT_TRUE(end.Ended());
    EXPECT_EQ(end.track, r.track);
    EXPECT_EQ(end.stars, 3);
}

TEST(Solver, BoardWithoutStartIsInvalid) {
    const SolveResult r = Solver::Solve(BoardFromText({"N- ..", ".. G<"}));
    EXPECT_EQ(r.status, SolveStatus::Invalid);
    EXPECT_FALSE(r.error.empty());
}

TEST(GridMoveText, RoundTripsAndRejectsMalformedText) {
    const GridMove m{{2, 1}, TileDefs::Path::Up};
    EXPECT_EQ(m.ToText(), "2,1>Up");
    EXPECT_EQ(GridMove::Parse("2,1>Up"), m);
    EXPECT_EQ(GridMove::Parse("10,0>Left"), (GridMove{{10, 0}, TileDefs::Path::Left}));
    for (const char* bad : {"", "2,1>up", "2;1>Up", "-1,0>Left", "2,1>", ",1>Up", "2,1>Up ", "2,1Up"}) {
        EXPECT_FALSE(GridMove::Parse(bad)) << bad;
    }
    const auto list = GridMove::ParseList("2,0>Left 1,0>Up");
    ASSERT_TRUE(list);
    EXPECT_EQ(GridMove::ListToText(*list), "2,0>Left 1,0>Up");
    EXPECT_FALSE(GridMove::ParseList("2,0>Left 1,0>Sideways"));
}

}  // namespace
