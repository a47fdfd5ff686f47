// The path check after a move, the ball run along the walk, star flights to the header and the stars earned.
#include "BoardFixture.h"

#include "engine/tween/Tweening.h"

#include <limits>

namespace boardtest {
namespace {

class BallRun : public BoardFixture {
protected:
    // Steps until the ball reports the goal (or `limit` seconds pass); returns the seconds taken.
    double RunToGoal(double limit = 5) {
        // Time is read after whole steps, so the result can exceed the true arrival by up to a
        // frame. If the limit runs out the method returns about that limit with ballToGoal still
        // 0, and it is up to the caller to check.
        const double t0 = engine.time().time;
        while (flow->ballToGoal == 0 && engine.time().time - t0 < limit) clock.Step();
        return engine.time().time - t0;
    }
};

// The slide takes the straight from (1, 1) down to (1, 0), between start and goal; row 0 is the
// bottom one. Completion and the new best are there as soon as the move lands, while the ball has
// not reached the goal yet.
TEST_F(BallRun, AClosingMoveRecordsTheBestStartsTheBallAndThenEndsPlay) {
    Load(kOneMove, Level::LevelMode::Classic, 1);
    Slide(1, 1, {0, -1});
    ASSERT_EQ(board->pathTiles.size(), 3u);
    EXPECT_EQ(board->pathTiles[0].get(), TileAt(0, 0));
    EXPECT_EQ(board->pathTiles[1].get(), TileAt(1, 0));
    EXPECT_EQ(board->pathTiles[2].get(), TileAt(2, 0));
    EXPECT_EQ(flow->completed, 1);
    EXPECT_TRUE(flow->ballRunningAtComplete);
    EXPECT_EQ(Prefs::bestMove(), 1);
    EXPECT_EQ(board->bestMoveText->text(), "1");
    EXPECT_EQ(flow->ballToGoal, 0);
}

TEST_F(BallRun, TheBallRollsAtFiveHundredUnitsASecondToTheGoalCentreThenTheStarsAreStored) {
    Load(kOneMove, Level::LevelMode::Classic, 1);
    Slide(1, 1, {0, -1});
    // Start centre -> its right side (125) -> through the straight (250) -> goal centre (125).
    const double seconds = RunToGoal();
    // The parts add up to 125 + 250 + 125 = 500 units, which takes 1 s at 500 units a second. The
    // margin of 0.06 s leaves room for whole frames.
    EXPECT_NEAR(seconds, 500.0 / 500.0, 0.06);
    EXPECT_EQ(board->ball->localPosition(), TileAt(2, 0)->localPosition());
    EXPECT_EQ(Prefs::GetNumStar(0, 0), 3);
    EXPECT_EQ(CountSounds(BoardSound::BallEnd), 1);
    clock.Advance(1);
    // Another second passes after the arrival to show that the goal is reported once and not again
    // on later frames.
    EXPECT_EQ(flow->ballToGoal, 1);
}

// The walk reaches the goal tile, which is why the path has 3 tiles, but this goal opens upward
// and is entered from the left. The move therefore counts as no completion: no best is stored and
// the ball stays on the start.
TEST_F(BallRun, AGoalNotEnteredThroughItsPathDoesNotCloseTheTrack) {
    Load({".. .. .. ..",
          ".. .. .. ..",
          ".. N- .. ..",
          "S> .. G^ .."});
    Slide(1, 1, {0, -1});
    EXPECT_EQ(board->pathTiles.size(), 3u);
    EXPECT_EQ(flow->completed, 0);
    EXPECT_FALSE(board->ballRunStarted());
    EXPECT_EQ(Prefs::bestMove(), -1);
    EXPECT_EQ(board->ball->localPosition(), TileAt(0, 0)->localPosition());
}

TEST_F(BallRun, ATrackIntoAnEmptyCellFailsWithTheStartAlone) {
    Load({".. .. .. ..",
          ".. .. .. ..",
          ".. .. N- ..",
          "S> .. .. G<"});
    // The straight moves sideways within row 1, so the cell to the right of the start at (1, 0)
    // stays empty and the walk has nowhere to go after its first tile.
    Slide(2, 1, {-1, 0});
    ASSERT_EQ(board->pathTiles.size(), 1u);
    EXPECT_EQ(board->pathTiles[0].get(), TileAt(0, 0));
    EXPECT_EQ(flow->completed, 0);
}

TEST_F(BallRun, ThroughABendTheBallFollowsTheCurvePastTheInsideCorner) {
    // The bend (Down, Right) entered from below: entry Down, exit Right.
    Load({".. .. .. ..",
          "Nr .. .. ..",
          ".. G< .. ..",
          "S^ .. .. .."});
    Slide(0, 2, {0, -1});
    ASSERT_EQ(flow->completed, 1);
    Tile* bend = TileAt(0, 1);
    const Vec3 c = bend->localPosition();
    const float w = W();
    // The points are offsets from the bend's centre. In a cell 250 units wide the middle of the
    // curve is 0.14 * 250 = 35 units right of the centre and 35 below it, so a ball rolling
    // through the centre would miss it.
    const std::vector<Vec3> expected = {c + Vec3(0, -w / 3, 0), c + Vec3(0.14f * w, -0.14f * w, 0),
                                        c + Vec3(w / 3, 0, 0), c + Vec3(w / 2, 0, 0)};
    std::vector<float> nearest(expected.size(), std::numeric_limits<float>::max());
    // At 500 units a second a frame of 1 ms moves the ball half a unit. That is fine enough for
    // the sampled positions to come within the allowed 1 unit of each curve point.
    clock.SetFrameSeconds(0.001);
    while (flow->ballToGoal == 0 && engine.time().time < 10) {
        clock.Step();
        // Taken back into the board's own space, because the expected points are built from local
        // tile positions.
        const Vec3 local = boardObject->InverseTransformPoint(board->ball->position());
        for (size_t i = 0; i < expected.size(); ++i)
            nearest[i] = std::min(nearest[i], Vec3::Distance(local, expected[i]));
    }
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_LT(nearest[i], 1.0f) << "curve point " << i;
    EXPECT_EQ(board->outPath, TileDefs::Path::Right);
    EXPECT_NEAR(board->ball->localPosition().x, TileAt(1, 1)->localPosition().x, 1e-3);
    EXPECT_NEAR(board->ball->localPosition().y, TileAt(1, 1)->localPosition().y, 1e-3);
}

TEST_F(BallRun, AlongTheBendTheBallKeepsAConstantSpeed) {
    Load({".. .. .. ..",
          "Nr .. .. ..",
          ".. G< .. ..",
          "S^ .. .. .."});
    Slide(0, 2, {0, -1});
    clock.SetFrameSeconds(0.004);
    const Vec3 c = TileAt(0, 1)->localPosition();
    std::vector<float> steps;
    Vec3 last = board->ball->position();
    while (flow->ballToGoal == 0 && engine.time().time < 10) {
        clock.Step();
        const Vec3 now = board->ball->position();
        const Vec3 local = boardObject->InverseTransformPoint(now);
        // Inside the bend's own cell, away from the joins where a frame spans two pieces.
        if (std::fabs(local.x - c.x) < W() * 0.3f && std::fabs(local.y - c.y) < W() * 0.3f &&
            local.y > c.y - W() * 0.3f && std::fabs(local.y - c.y) > 1 && std::fabs(local.x - c.x) > 1)
            steps.push_back(Vec3::Distance(now, last));
        // Updated on each frame, also outside the measured area, so the first distance taken
        // inside it covers a single frame.
        last = now;
    }
    // Makes sure the area filter has let enough samples through; an empty list would pass the loop
    // below unchecked.
    ASSERT_GT(steps.size(), 5u);
    // Distances are in world units here, where the ball covers 5 a second: 5 * 0.004 = 0.02 for
    // each frame.
    for (float s : steps) EXPECT_NEAR(s, 5.0f * 0.004f, 0.0015f);
}

TEST_F(BallRun, StarsOnThePathFlyToTheHeaderAndAStarLevelEarnsWhatTheBallCollected) {
    Prefs::SetNumStar(0, 0, 3);
    Load({".. .. .. N-*",
          ".. .. .. ..",
          ".. .. N-* ..",
          "S> F-* .. G<"},
         Level::LevelMode::Star);
    // The stars are looked up before the slide, because the second one travels with its tile from
    // (2, 1) to (2, 0).
    GameObject* first = TileAt(1, 0)->star.get();
    GameObject* second = TileAt(2, 1)->star.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Slide(2, 1, {0, -1});
    ASSERT_EQ(flow->completed, 1);
    // Handles turn empty when their object is destroyed, which the raw pointers could not show.
    Handle<GameObject> firstHandle(first), secondHandle(second);
    bool sawFlying = false;
    while (flow->ballToGoal == 0 && engine.time().time < 10) {
        clock.Step();
        // A star in flight is recognised by its parent: it leaves its tile and becomes a child of
        // the header's star region.
        if (firstHandle && firstHandle->parent() == starRegion) sawFlying = true;
    }
    EXPECT_TRUE(sawFlying);
    EXPECT_EQ(board->starCollected, 2);
    // Two of the three stars lie on the path. The one at (3, 3) does not, so it is neither
    // collected nor moved, and the third header slot stays off.
    EXPECT_EQ(board->earnedStars(), 2);
    EXPECT_EQ(Prefs::GetNumStar(0, 0), 3);  // a worse replay keeps the earlier best
    // Stars may still be flying when the ball arrives, so the test waits longer than a flight
    // takes before it checks that they have landed and gone.
    clock.Advance(1.0);
    EXPECT_FALSE(firstHandle);
    EXPECT_FALSE(secondHandle);
    EXPECT_TRUE(board->flyingStars.empty());
    EXPECT_TRUE(board->headerStarTransforms[0]->activeSelf());
    EXPECT_TRUE(board->headerStarTransforms[1]->activeSelf());
    EXPECT_FALSE(board->headerStarTransforms[2]->activeSelf());
    EXPECT_EQ(board->headerStarTransforms[1]->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(CountSounds(BoardSound::GetStar), 2);
    EXPECT_TRUE(TileAt(3, 3)->star);
}

TEST_F(BallRun, AStarTakesOffATenthOfASecondAfterTheBallReachesItsTileAndLandsOnItsSlot) {
    Load({".. .. .. ..",
          ".. .. .. ..",
          ".. .. N- ..",
          "S>* .. G< .."},
         Level::LevelMode::Star);
    GameObject* star = TileAt(0, 0)->star.get();
    // The landing point is read before the run, to be compared with the star's last position
    // later.
    const Vec3 slot = board->headerStarTransforms[0]->position();
    Handle<GameObject> handle(star);
    // Two moves: the straight left along the top of the gap, then down into it.
    Slide(2, 1, {-1, 0});
    // The first move does not close the track, so the star must still hang on its tile.
    EXPECT_EQ(star->parent(), TileAt(0, 0)->gameObject());
    // The second move is dragged and released by hand, then stepped frame by frame, so the moment
    // of completion is caught exactly. The star sits on the start tile, where the ball already is,
    // so the 0.1 s delay counts from that moment.
    const Vec2 end = DragBy(CellPoint(1, 1), {0, -W() * 0.4f});
    Release(end);
    while (flow->completed == 0 && engine.time().time < 5) clock.Step();
    ASSERT_EQ(flow->completed, 1);
    const double ballStarted = engine.time().time;
    while (handle && handle->parent() != starRegion) clock.Step();
    const double tookOff = engine.time().time;
    EXPECT_NEAR(tookOff - ballStarted, 0.1, 0.02);
    Vec3 lastSeen;
    while (handle) {
        // The position is saved before each step because the star is gone after the last one. What
        // remains is its place one frame before the end of the flight.
        lastSeen = handle->position();
        clock.Step();
    }
    // A 0.7 s flight, easing out onto the header slot.
    EXPECT_NEAR(engine.time().time - tookOff, 0.7, 0.02);
    EXPECT_LT(Vec3::Distance(lastSeen, slot), 0.02f);
}

// A negative storedBest means that nothing is stored before the level loads.
struct BestCase {
    int storedBest;
    int moves;
    int expectedBest;
};

class BestMove : public BallRun, public ::testing::WithParamInterface<BestCase> {};

// The straight two rows up needs two moves down; a spare tile in the corner adds moves on demand.
const std::vector<std::string> kTwoMoves = {
    ".. .. .. N|",
    ".. N- .. ..",
    ".. .. .. ..",
    "S> .. G< .."};


// Two slides of the straight are needed, so the loop adds moves - 2 extra ones with the spare
// tile. It goes from column 3 to 2 and back again, which changes the count without touching the
// track.
TEST_P(BestMove, TheStoredBestKeepsTheFewestMoves) {
    const BestCase c = GetParam();
    if (c.storedBest >= 0) Prefs::bestMove(c.storedBest);
    Load(kTwoMoves);
    for (int i = 0; i < c.moves - 2; ++i) Slide(i % 2 == 0 ? 3 : 2, 3, {i % 2 == 0 ? -1.f : 1.f, 0});
    Slide(1, 2, {0, -1});
    Slide(1, 1, {0, -1});
    ASSERT_EQ(flow->completed, 1);
    EXPECT_EQ(Prefs::bestMove(), c.expectedBest);
    EXPECT_EQ(board->bestMove(), c.expectedBest);
}

// A best of 2 survives a run of 4 moves, while 5 is replaced by 3. A stored 0 counts as a real
// record, so finishing in 2 moves does not replace it.
INSTANTIATE_TEST_SUITE_P(Records, BestMove,
                         ::testing::Values(BestCase{-1, 2, 2}, BestCase{2, 4, 2}, BestCase{5, 3, 3}, BestCase{0, 2, 0}));

struct ClassicCase {
    int target;
    int moves;
    int stars;
};

class ClassicStars : public BallRun, public ::testing::WithParamInterface<ClassicCase> {};

TEST_P(ClassicStars, TheMoveCountAgainstTheTargetGivesOneToThreeStars) {
    const ClassicCase c = GetParam();
    Load(kTwoMoves, Level::LevelMode::Classic, c.target);
    for (int i = 0; i < c.moves - 2; ++i) Slide(i % 2 == 0 ? 3 : 2, 3, {i % 2 == 0 ? -1.f : 1.f, 0});
    Slide(1, 2, {0, -1});
    Slide(1, 1, {0, -1});
    // Confirms that the spare tile's slides were counted too, or the rating would be judged on the
    // wrong number.
    ASSERT_EQ(board->currentMove(), c.moves);
    // The rating is stored when the ball reaches the goal, not when the path closes, so the run
    // has to finish first.
    RunToGoal();
    EXPECT_EQ(Prefs::GetNumStar(0, 0), c.stars);
}

// Meeting the target or beating it gives 3 stars. One move over a target of 3 still gives 2, but
// one over a target of 1 gives only 1, so the allowance is not a fixed number of moves. A target
// of 0 gives 1 star.
INSTANTIATE_TEST_SUITE_P(Ratings, ClassicStars,
                         ::testing::Values(ClassicCase{2, 2, 3}, ClassicCase{3, 4, 2}, ClassicCase{2, 4, 1},
                                           ClassicCase{0, 2, 1}, ClassicCase{5, 3, 3}, ClassicCase{1, 2, 1}));

TEST_F(BallRun, AfterThePathClosesFurtherDragsUndoAndRedoAreRefused) {
    Load(kTwoMoves);
    Slide(1, 2, {0, -1});
    Slide(1, 1, {0, -1});
    ASSERT_TRUE(flow->isComplete);
    // Had this drag been accepted, the spare tile would be at (2, 3) and the count would be 3. Had
    // the undo below worked, the count would have dropped to 1.
    Slide(3, 3, {-1, 0});
    board->UndoMove();
    EXPECT_EQ(board->currentMove(), 2);
    EXPECT_EQ(TileAt(3, 3)->position, (GridPos{3, 3}));
}

// Unlike a drag begun after completion, the spare slide here is already under way when the path
// closes. It is therefore recorded as the third move, but it must not complete the level or start
// the ball a second time.
TEST_F(BallRun, ASecondSlideLandingAfterThePathClosedDoesNotRunTheBallAgain) {
    Load(kTwoMoves);
    Slide(1, 2, {0, -1});
    // Two fingers: the closing slide and a spare slide commit in the same moment.
    Tile* closing = TileAt(1, 1);
    Tile* spare = TileAt(3, 3);
    PointerEventData b = At({0, 0, 0});
    // Both drags begin before either tile moves, and both pass their distance before the clock
    // advances, so neither slide has landed when the other is let go.
    closing->OnBeginDrag(b);
    spare->OnBeginDrag(b);
    PointerEventData down = At({0, -0.6f, 0});
    closing->OnDrag(down);
    PointerEventData left = At({-0.6f, 0, 0});
    spare->OnDrag(left);
    clock.Advance(0.05);
    EXPECT_EQ(flow->completed, 1);
    EXPECT_EQ(board->moves.size(), 3u);
    RunToGoal();
    clock.Advance(1);
    EXPECT_EQ(flow->ballToGoal, 1);
    EXPECT_EQ(CountSounds(BoardSound::BallEnd), 1);
}

}  // namespace
}  // namespace boardtest
