// Dragging tiles: follow along one axis, commit past a fifth of a cell, flicks, snap-back and blocked drags.
#include "BoardFixture.h"

#include <algorithm>
#include <cmath>

namespace boardtest {
namespace {

// A 4 x 4 board: the movable straight at (1, 1) has free cells on every side; (2, 2) is a movable
// tile boxed in by the edge-free cells around it except above; fixed, start and goal tiles around.
const std::vector<std::string> kOpenBoard = {
    ".. .. N- ..",
    ".. .. N| F-",
    ".. N- .. ..",
    "S> .. .. G<"};

class TileDrag : public BoardFixture {
protected:
    void SetUp() override { Load(kOpenBoard); }
    Vec3 Centre(Tile* t) const { return t->localPosition(); }
};

TEST_F(TileDrag, PastAFifthOfACellTheTileSlidesInThreeHundredthsAndTheModelChangesWhenItLands) {
    Tile* t = TileAt(1, 1);
    const Vec2 end = DragBy(CellPoint(1, 1), {W() * 0.3f, 0});
    // Committed during the drag: the tile is on its way, the model not yet changed.
    EXPECT_TRUE(t->sliding());
    EXPECT_EQ(t->position, (GridPos{1, 1}));
    EXPECT_EQ(board->currentMove(), 0);
    EXPECT_EQ(CountSounds(BoardSound::Slide), 1);
    Release(end);  // one frame of 1/60 s: the 0.03 s slide is still running
    EXPECT_EQ(t->position, (GridPos{1, 1}));
    clock.Step();
    EXPECT_FALSE(t->sliding());
    EXPECT_EQ(t->position, (GridPos{2, 1}));
    EXPECT_EQ(TileAt(2, 1), t);
    EXPECT_EQ(TileAt(1, 1), nullptr);
    EXPECT_EQ(t->gameObject()->localPosition(), t->GetLocalPosition({2, 1}));
    EXPECT_EQ(board->currentMove(), 1);
    EXPECT_EQ(board->currentMoveText->text(), "1");
    ASSERT_EQ(board->moves.size(), 1u);
    EXPECT_EQ(board->moves[0].fromPosition, (GridPos{1, 1}));
    EXPECT_EQ(board->moves[0].toPosition, (GridPos{2, 1}));
    EXPECT_TRUE(undo->interactable());
    EXPECT_FALSE(redo->interactable());
}

TEST_F(TileDrag, BelowTheThresholdTheTileFollowsAlongOneAxisOnly) {
    Tile* t = TileAt(1, 1);
    DragBy(CellPoint(1, 1), {W() * 0.1f, 8});
    const Vec3 pos = t->gameObject()->localPosition();
    EXPECT_GT(pos.x, Centre(t).x + 10);
    EXPECT_EQ(pos.y, Centre(t).y);
    EXPECT_FALSE(t->sliding());
}

TEST_F(TileDrag, ASlowShortDragSnapsBackInTwoHundredthsWithoutAMove) {
    Tile* t = TileAt(1, 1);
    const Vec2 end = DragBy(CellPoint(1, 1), {W() * 0.1f, 0});
    clock.Advance(1.0);  // held still for a second: far below 100 units per second
    Release(end);
    EXPECT_NE(t->gameObject()->localPosition(), Centre(t));
    clock.Step(0.02);
    EXPECT_EQ(t->gameObject()->localPosition(), Centre(t));
    EXPECT_EQ(t->position, (GridPos{1, 1}));
    EXPECT_EQ(board->currentMove(), 0);
    EXPECT_TRUE(board->moves.empty());
}

TEST_F(TileDrag, AQuickShortFlickMovesTheTile) {
    Tile* t = TileAt(1, 1);
    const Vec2 end = DragBy(CellPoint(1, 1), {0, -W() * 0.1f});
    Release(end);
    clock.Advance(0.05);
    EXPECT_EQ(t->position, (GridPos{1, 0}));
    EXPECT_EQ(board->currentMove(), 1);
    EXPECT_EQ(CountSounds(BoardSound::Slide), 1);
}

TEST_F(TileDrag, FixedStartAndGoalTilesNeverMoveOrFollow) {
    for (GridPos cell : {GridPos{3, 2}, GridPos{0, 0}, GridPos{3, 0}}) {
        Tile* t = TileAt(cell.x, cell.y);
        ASSERT_NE(t, nullptr);
        const Vec2 dir = cell.y == 2 ? Vec2{0, -1} : Vec2{0, 1};
        const Vec2 end = DragBy(CellPoint(cell.x, cell.y), dir * (W() * 0.45f));
        EXPECT_EQ(t->gameObject()->localPosition(), Centre(t));
        Release(end);
        clock.Advance(0.1);
        EXPECT_EQ(t->position, cell);
        EXPECT_EQ(t->gameObject()->localPosition(), Centre(t));
    }
    EXPECT_EQ(board->currentMove(), 0);
    EXPECT_EQ(CountSounds(BoardSound::Slide), 0);
}

TEST_F(TileDrag, TowardsTheEdgeOrAnOccupiedCellTheTileDoesNotFollow) {
    Tile* top = TileAt(2, 3);  // on the top edge
    Vec2 end = DragBy(CellPoint(2, 3), {0, W() * 0.45f});
    EXPECT_EQ(top->gameObject()->localPosition(), Centre(top));
    Release(end);
    clock.Advance(0.1);
    Tile* mid = TileAt(2, 2);  // (2, 3) above it is taken
    end = DragBy(CellPoint(2, 2), {0, W() * 0.45f});
    EXPECT_EQ(mid->gameObject()->localPosition(), Centre(mid));
    Release(end);
    clock.Advance(0.1);
    EXPECT_EQ(board->currentMove(), 0);
}

TEST_F(TileDrag, ADragThatTurnsIntoABlockedDirectionLeavesTheTileAtItsLastOffsetThenFlickBackPutsItHome) {
    Tile* mid = TileAt(2, 2);  // free to the left, blocked above
    const Vec2 start = CellPoint(2, 2);
    engine.Service<EventSystem>();
    Push(RawPointerEvent::Kind::Down, start);
    Push(RawPointerEvent::Kind::Move, start + Vec2{-12, 0});
    Push(RawPointerEvent::Kind::Move, start + Vec2{-30, 0});
    const float leftOffset = mid->gameObject()->localPosition().x;
    EXPECT_LT(leftOffset, Centre(mid).x);
    Push(RawPointerEvent::Kind::Move, start + Vec2{-30, 60});  // now mostly upwards: blocked
    EXPECT_EQ(mid->gameObject()->localPosition().x, leftOffset);
    // Released quickly while the last direction is blocked: back to the cell centre, no move.
    Push(RawPointerEvent::Kind::Up, start + Vec2{-30, 60});
    clock.Advance(0.05);
    EXPECT_EQ(mid->gameObject()->localPosition(), Centre(mid));
    EXPECT_EQ(board->currentMove(), 0);
}

TEST_F(TileDrag, TheTileFollowsFromThePressNotFromWhereTheDragIsRecognised) {
    // A small window makes the engine's pixel threshold many canvas units long.
    engine.Service<EventSystem>().pixelDragThreshold = 40;
    Tile* t = TileAt(1, 1);
    const Vec2 press = CellPoint(1, 1);
    Push(RawPointerEvent::Kind::Down, press);
    Push(RawPointerEvent::Kind::Move, press + Vec2{30, 0});  // not a drag yet
    EXPECT_EQ(t->gameObject()->localPosition(), Centre(t));
    Push(RawPointerEvent::Kind::Move, press + Vec2{45, 0});
    EXPECT_FLOAT_EQ(t->gameObject()->localPosition().x, Centre(t).x + 45);
    EXPECT_FALSE(t->sliding());
    Push(RawPointerEvent::Kind::Move, press + Vec2{51, 0});  // past a fifth of the 250-unit cell
    EXPECT_TRUE(t->sliding());
}

TEST_F(TileDrag, APressLiftsAMovableTileUntilTheReleaseOrTheSlide) {
    engine.Service<EventSystem>();
    Tile* t = TileAt(1, 1);
    Push(RawPointerEvent::Kind::Down, CellPoint(1, 1));
    EXPECT_TRUE(t->lifted());
    EXPECT_GT(t->gameObject()->localScale().x, 1.0f);
    // Above the other tiles, so the lifted edge is not under a neighbour.
    int lastTile = -1;
    for (size_t i = 0; i < boardObject->children().size(); ++i)
        if (boardObject->children()[i]->GetComponent<Tile>() != nullptr) lastTile = static_cast<int>(i);
    EXPECT_EQ(t->gameObject()->SiblingIndex(), lastTile);
    Push(RawPointerEvent::Kind::Up, CellPoint(1, 1));
    EXPECT_FALSE(t->lifted());
    EXPECT_EQ(t->gameObject()->localScale(), Vec3(1, 1, 1));

    // Fixed, start and goal tiles do not answer a press.
    for (GridPos cell : {GridPos{3, 2}, GridPos{0, 0}, GridPos{3, 0}}) {
        Push(RawPointerEvent::Kind::Down, CellPoint(cell.x, cell.y));
        EXPECT_FALSE(TileAt(cell.x, cell.y)->lifted()) << cell.x << "," << cell.y;
        Push(RawPointerEvent::Kind::Up, CellPoint(cell.x, cell.y));
    }

    // A committed move sets the tile down as it slides.
    const Vec2 end = DragBy(CellPoint(1, 1), {W() * 0.4f, 0});
    EXPECT_TRUE(t->sliding());
    EXPECT_FALSE(t->lifted());
    EXPECT_EQ(t->gameObject()->localScale(), Vec3(1, 1, 1));
    Release(end);
    clock.Advance(0.05);

    flow->isComplete = true;
    Push(RawPointerEvent::Kind::Down, CellPoint(2, 1));
    EXPECT_FALSE(t->lifted());
}

// A drag pushed past the commit distance against what blocks the tile.
struct BlockedPush {
    const char* what;
    GridPos cell;
    Vec2 direction;
};

TEST_F(TileDrag, PushingAgainstTheEdgeOrABlockingTileShakesItOnceAndItComesToRestInItsCell) {
    const BlockedPush cases[] = {
        {"the board's edge", {2, 3}, {0, 1}},
        {"a fixed tile", {2, 2}, {1, 0}},
        {"a movable tile", {2, 2}, {0, 1}},
    };
    for (const BlockedPush& c : cases) {
        SCOPED_TRACE(c.what);
        Tile* t = TileAt(c.cell.x, c.cell.y);
        const Vec3 centre = Centre(t);
        // Below the commit distance nothing happens.
        Vec2 end = DragBy(CellPoint(c.cell.x, c.cell.y), c.direction * (W() * 0.1f));
        EXPECT_FALSE(t->shaking());
        Push(RawPointerEvent::Kind::Move, end + c.direction * (W() * 0.2f));
        EXPECT_TRUE(t->shaking());
        float largest = 0;
        for (int i = 0; i < 6; ++i) {
            clock.Step();
            const Vec3 off = t->gameObject()->localPosition() - centre;
            // Along the pushed axis only.
            EXPECT_FLOAT_EQ(c.direction.x == 0 ? off.x : off.y, 0);
            largest = std::max(largest, std::fabs(off.x) + std::fabs(off.y));
        }
        EXPECT_GT(largest, 2.0f);
        // Pushing on within the same drag does not start it again.
        Push(RawPointerEvent::Kind::Move, end + c.direction * (W() * 0.3f));
        clock.Advance(Tile::kShakeSeconds);
        EXPECT_FALSE(t->shaking());
        EXPECT_EQ(t->gameObject()->localPosition(), centre);
        Release(end);
        clock.Advance(0.05);
        EXPECT_EQ(t->position, c.cell);
        EXPECT_EQ(t->gameObject()->localPosition(), centre);
    }
    EXPECT_EQ(board->currentMove(), 0);
    EXPECT_EQ(CountSounds(BoardSound::Slide), 0);
}

TEST_F(TileDrag, TurningFromABlockedPushIntoAFreeDirectionStopsTheShakeAndFollows) {
    Tile* mid = TileAt(2, 2);  // blocked above, free to the left
    const Vec2 start = CellPoint(2, 2);
    engine.Service<EventSystem>();
    Push(RawPointerEvent::Kind::Down, start);
    Push(RawPointerEvent::Kind::Move, start + Vec2{0, 60});
    clock.Step();
    ASSERT_TRUE(mid->shaking());
    Push(RawPointerEvent::Kind::Move, start + Vec2{-100, 60});
    EXPECT_FALSE(mid->shaking());
    EXPECT_TRUE(mid->sliding());  // 100 units left of the press, past a fifth of the cell
    Release(start + Vec2{-100, 60});
    clock.Advance(0.05);
    EXPECT_EQ(mid->position, (GridPos{1, 2}));
    EXPECT_EQ(mid->gameObject()->localPosition(), mid->localPosition());
}

// Exact world points straight into the handlers, for the threshold and tie edges.
class TileDragEdges : public TileDrag {
protected:
    Tile* t = nullptr;
    void SetUp() override {
        TileDrag::SetUp();
        t = TileAt(1, 1);
        PointerEventData begin = At({0, 0, 0});
        t->OnBeginDrag(begin);
    }
    void DragTo(Vec3 world) {
        PointerEventData e = At(world);
        t->OnDrag(e);
    }
};

TEST_F(TileDragEdges, ExactlyAFifthOfACellDoesNotCommitAnyFartherDoes) {
    DragTo({0.5f, 0, 0});  // 50 local units = 250 / 5
    EXPECT_FALSE(t->sliding());
    EXPECT_EQ(t->gameObject()->localPosition(), Centre(t) + Vec3(50, 0, 0));
    DragTo({0.5001f, 0, 0});
    EXPECT_TRUE(t->sliding());
}

TEST_F(TileDragEdges, EqualHorizontalAndVerticalDisplacementCountsAsVertical) {
    DragTo({0.3f, 0.3f, 0});
    const Vec3 pos = t->gameObject()->localPosition();
    EXPECT_EQ(pos.x, Centre(t).x);
    EXPECT_FLOAT_EQ(pos.y, Centre(t).y + 30);
}

TEST_F(TileDragEdges, OnceCommittedTheRestOfTheDragDoesNothing) {
    DragTo({0.6f, 0, 0});
    ASSERT_TRUE(t->sliding());
    DragTo({0, -0.6f, 0});
    PointerEventData end = At({0, -0.6f, 0});
    t->OnEndDrag(end);
    clock.Advance(0.05);
    EXPECT_EQ(t->position, (GridPos{2, 1}));
    EXPECT_EQ(board->currentMove(), 1);
    EXPECT_EQ(CountSounds(BoardSound::Slide), 1);
}

TEST_F(TileDragEdges, AReleaseWithNoOffsetAndNoTimeDoesNothing) {
    PointerEventData end = At({0, 0, 0});
    t->OnEndDrag(end);
    clock.Advance(0.05);
    EXPECT_EQ(t->position, (GridPos{1, 1}));
    EXPECT_EQ(t->gameObject()->localPosition(), Centre(t));
}

TEST_F(TileDrag, ASecondTileCannotStartIntoACellAnotherIsSlidingInto) {
    // (1, 1) slides right into (2, 1); within the slide, (2, 2) tries to slide down into (2, 1).
    Tile* first = TileAt(1, 1);
    Tile* second = TileAt(2, 2);
    PointerEventData b = At({0, 0, 0});
    first->OnBeginDrag(b);
    PointerEventData d = At({0.6f, 0, 0});
    first->OnDrag(d);
    ASSERT_TRUE(first->sliding());
    EXPECT_FALSE(second->CanMove({0, -1}));
    second->OnBeginDrag(b);
    PointerEventData down = At({0, -0.6f, 0});
    second->OnDrag(down);
    EXPECT_FALSE(second->sliding());
    clock.Advance(0.05);
    EXPECT_EQ(first->position, (GridPos{2, 1}));
    EXPECT_EQ(second->position, (GridPos{2, 2}));
    EXPECT_EQ(board->moves.size(), 1u);
    EXPECT_FALSE(board->IsReserved({2, 1}));
}

TEST_F(TileDrag, DragsAreIgnoredOncePlayHasEnded) {
    flow->isComplete = true;
    Tile* t = TileAt(1, 1);
    const Vec2 end = DragBy(CellPoint(1, 1), {W() * 0.4f, 0});
    Release(end);
    clock.Advance(0.05);
    EXPECT_EQ(t->position, (GridPos{1, 1}));
    EXPECT_EQ(t->gameObject()->localPosition(), Centre(t));
}

TEST_F(TileDrag, StartingADragHidesAShownHint) {
    GameObject* overlay = engine.CreateObject("Overlay", hintRegion);
    board->hintShowing = true;
    const Vec2 end = DragBy(CellPoint(1, 1), {W() * 0.4f, 0});
    EXPECT_FALSE(board->hintShowing);
    EXPECT_FALSE(overlay->activeSelf());
    Release(end);
    clock.Advance(0.05);
    EXPECT_EQ(board->currentMove(), 1);
}

}  // namespace
}  // namespace boardtest
