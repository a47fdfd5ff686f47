// The move record: counter, undo and redo order and limits, the redo tail, and the end of play.
#include "BoardFixture.h"

namespace boardtest {
namespace {

// Three movable tiles along the bottom-right with room to shuffle; no track can close.
const std::vector<std::string> kRoomy = {
    ".. .. .. G^",
    ".. .. .. ..",
    ".. N- .. ..",
    "S^ .. N| .."};

class MoveRecord : public BoardFixture {
protected:
    void SetUp() override { Load(kRoomy); }
};

TEST_F(MoveRecord, UndoAndRedoWalkTheRecordAndANewMoveDropsTheRedoTail) {
    Tile* t1 = TileAt(1, 1);
    Tile* t2 = TileAt(2, 0);
    Slide(1, 1, {1, 0});   // A: (1,1) -> (2,1)
    Slide(2, 0, {1, 0});   // B: (2,0) -> (3,0)
    Slide(2, 1, {0, 1});   // C: (2,1) -> (2,2)
    ASSERT_EQ(board->moves.size(), 3u);
    EXPECT_EQ(board->moveCursor, 2);
    EXPECT_EQ(board->currentMove(), 3);

    board->UndoMove();
    board->UndoMove();
    EXPECT_EQ(board->moveCursor, 0);
    EXPECT_EQ(board->currentMove(), 1);
    EXPECT_EQ(board->currentMoveText->text(), "1");
    EXPECT_TRUE(undo->interactable());
    EXPECT_TRUE(redo->interactable());
    // The model changed at once; the pictures follow over 0.08 s.
    EXPECT_EQ(t1->position, (GridPos{2, 1}));
    EXPECT_EQ(t2->position, (GridPos{2, 0}));
    EXPECT_EQ(TileAt(2, 0), t2);
    EXPECT_EQ(TileAt(3, 0), nullptr);
    clock.Step(0.05);
    EXPECT_NE(t2->gameObject()->localPosition(), t2->localPosition());
    clock.Step(0.04);
    EXPECT_EQ(t2->gameObject()->localPosition(), t2->localPosition());
    EXPECT_EQ(t1->gameObject()->localPosition(), t1->localPosition());

    Slide(2, 1, {0, 1});  // D: drops B and C
    ASSERT_EQ(board->moves.size(), 2u);
    EXPECT_EQ(board->moves[0].toPosition, (GridPos{2, 1}));
    EXPECT_EQ(board->moves[1].fromPosition, (GridPos{2, 1}));
    EXPECT_EQ(board->moves[1].toPosition, (GridPos{2, 2}));
    EXPECT_EQ(board->moveCursor, 1);
    EXPECT_FALSE(redo->interactable());
    EXPECT_EQ(board->currentMove(), 2);
}

TEST_F(MoveRecord, ThreeMovesTwoUndosAndARedoCountTwo) {
    Slide(1, 1, {1, 0});
    Slide(2, 0, {1, 0});
    Slide(2, 1, {0, 1});
    board->UndoMove();
    board->UndoMove();
    board->RedoMove();
    EXPECT_EQ(board->currentMove(), 2);
    EXPECT_EQ(board->currentMoveText->text(), "2");
    EXPECT_EQ(board->moveCursor, 1);
    EXPECT_EQ(TileAt(3, 0)->position, (GridPos{3, 0}));
    EXPECT_EQ(CountSounds(BoardSound::Slide), 6);
}

TEST_F(MoveRecord, UndoAndRedoStopAtTheEndsOfTheRecord) {
    board->UndoMove();
    board->RedoMove();
    EXPECT_EQ(board->moveCursor, -1);
    EXPECT_EQ(board->currentMove(), 0);
    Slide(1, 1, {1, 0});
    board->RedoMove();
    EXPECT_EQ(board->moveCursor, 0);
    board->UndoMove();
    board->UndoMove();
    EXPECT_EQ(board->moveCursor, -1);
    EXPECT_EQ(board->currentMove(), 0);
    EXPECT_FALSE(undo->interactable());
    EXPECT_TRUE(redo->interactable());
}

TEST_F(MoveRecord, TheButtonsCallUndoAndRedo) {
    Slide(1, 1, {1, 0});
    undo->onClick.Invoke();
    EXPECT_EQ(board->moveCursor, -1);
    redo->onClick.Invoke();
    EXPECT_EQ(board->moveCursor, 0);
}

TEST_F(MoveRecord, UndoAndRedoDoNothingOncePlayHasEnded) {
    Slide(1, 1, {1, 0});
    Slide(2, 0, {1, 0});
    board->UndoMove();
    flow->isComplete = true;
    board->UndoMove();
    board->RedoMove();
    EXPECT_EQ(board->moveCursor, 0);
    EXPECT_EQ(board->currentMove(), 1);
}

TEST_F(MoveRecord, UndoWaitsForACommittedSlideToLand) {
    // A moves (1,1) right; B then commits (2,1)... back left into (1,1), A's from-cell. An undo of A
    // while B is still sliding would put two tiles into (1,1).
    Slide(1, 1, {1, 0});
    Tile* t = TileAt(2, 1);
    PointerEventData begin = At({0, 0, 0});
    t->OnBeginDrag(begin);
    PointerEventData left = At({-0.6f, 0, 0});
    t->OnDrag(left);
    ASSERT_TRUE(t->sliding());
    board->UndoMove();
    EXPECT_EQ(board->moveCursor, 0);
    clock.Advance(0.05);
    EXPECT_EQ(board->moves.size(), 2u);
    EXPECT_EQ(TileAt(1, 1), t);
    board->UndoMove();
    EXPECT_EQ(TileAt(2, 1), t);
    EXPECT_EQ(TileAt(1, 1), nullptr);
}

}  // namespace
}  // namespace boardtest
