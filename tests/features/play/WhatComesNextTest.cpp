// What a Classic level says of its stars while it is played and once it is won, and the replay that
// asks only when there is something to lose.
#include "GameFixture.h"

#include "features/play/WinDialog.h"

namespace gametest {
namespace {

// kOneMoveLevel with a target of 3: the straight at (1, 1) can go up and back before it goes down.
constexpr const char* kTargetThree = R"({"mode": "Classic", "size": 3, "targetMove": 3,
 "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "None"}, {"type": "Goal", "paths": ["Left"]},
          {"type": "None"}, {"type": "Normal", "paths": ["Left", "Right"]}, {"type": "None"},
          {"type": "None"}, {"type": "None"}, {"type": "None"}],
 "hintPath": [[0, 0], [1, 0], [2, 0]]})";

class WhatComesNext : public GameTest {
protected:
    int LitStars() const {
        int n = 0;
        for (const auto& s : board()->headerStarTransforms) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(WhatComesNext, ClassicHeaderStarsFollowTheRatingAndTheWinShowsTheStarMoves) {
    WriteLevel("Classic", 0, 3, kTargetThree);
    SetCurrent("Classic", 0, 3);
    EnterGame();
    EXPECT_EQ(board()->starMovesText->text(), "三星 ≤ 3 步\n两星 ≤ 4 步");
    EXPECT_EQ(LitStars(), 3);
    // Up and back twice; the fourth move is one past the target.
    const struct {
        int fromY, dy, lit;
    } moves[] = {{1, 1, 3}, {2, -1, 3}, {1, 1, 3}, {2, -1, 2}};
    for (const auto& m : moves) {
        Slide(1, m.fromY, 0, m.dy);
        EXPECT_EQ(LitStars(), m.lit) << board()->currentMove();
    }
    board()->UndoMove();
    EXPECT_EQ(LitStars(), 3);
    board()->RedoMove();
    EXPECT_EQ(LitStars(), 2);
    Slide(1, 1, 0, -1);  // closes the track in 5 moves: 3 / 5 is one star
    EXPECT_EQ(LitStars(), 1);
    Seconds(3);
    auto* win = dynamic_cast<WinDialog*>(currentDialog());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->starMoves->text(), "三星 ≤ 3 步 · 两星 ≤ 4 步");
    EXPECT_EQ(Prefs::GetNumStar(0, 3), 1);
}

TEST_F(WhatComesNext, StarLevelsAndLevelsWithoutATargetShowNoStarMoves) {
    WriteLevel("Classic", 0, 3, kOneMoveLevel);
    SetCurrent("Classic", 0, 3);
    EnterGame();
    // A target of 1: both stars need the one move.
    EXPECT_EQ(board()->starMovesText->text(), "三星 ≤ 1 步\n两星 ≤ 1 步");
    SetCurrent("Star", 0, 0);
    EnterGame();
    EXPECT_EQ(board()->starMovesText->text(), "");
    EXPECT_EQ(LitStars(), 0);
}

TEST_F(WhatComesNext, ReplayAtNoMovesRestartsWithoutAskingAndAsksOnceAMoveWasMade) {
    WriteLevel("Classic", 0, 3, kOneMoveLevel);
    SetCurrent("Classic", 0, 3);
    EnterGame();
    engine::Handle<Board> first(board());
    ClickButton(SceneObject("Controls")->FindChild("Replay"));
    Seconds(1);
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_FALSE(first) << "the scene was loaded again";
    ASSERT_NE(board(), nullptr);

    Slide(1, 1, 0, 1);
    ClickButton(SceneObject("Controls")->FindChild("Replay"));
    Seconds(0.5);
    EXPECT_EQ(currentDialogType(), DialogType::YesNo);
}

}  // namespace
}  // namespace gametest
