// The hint button on the real game scene: the price of the first hint, the Shop when gems are short,
// the reveal at 0.1 s per overlay, presses during the reveal, hiding by a second press or a drag.
#include "GameFixture.h"

namespace gametest {
namespace {

// The one-move level without a hint path.
constexpr const char* kNoHintLevel = R"({"mode": "Classic", "size": 3, "targetMove": 1,
 "maps": [{"type": "Start", "paths": ["Right"]}, {"type": "None"}, {"type": "Goal", "paths": ["Left"]},
          {"type": "None"}, {"type": "Normal", "paths": ["Left", "Right"]}, {"type": "None"},
          {"type": "None"}, {"type": "None"}, {"type": "None"}]})";

// Each test enters the scene with a chosen balance, presses the button and reads both the balance
// and the board's hint flags. The balances fix the price at 5 gems: 4 are refused, 5 leave 0, 20
// leave 15.
class HintTest : public GameTest {
protected:
    // The level file, the current level and the balance are set before EnterGame, so the scene
    // starts with them already in place.
    void Enter(int gems, const char* level = kOneMoveLevel) {
        WriteLevel("Classic", 0, 0, level);
        SetCurrent("Classic", 0, 0);
        CurrencyController::SetBalance(gems);
        EnterGame();
    }
    // The hint button, clicked as the player does.
    void Press() { ClickButton(controller()->hintTr.get()); }
};

TEST_F(HintTest, FourGemsOpenTheShopAndTakeNothing) {
    Enter(4);
    Press();
    EXPECT_EQ(CurrencyController::GetBalance(), 4);
    ASSERT_NE(currentDialog(), nullptr);
    EXPECT_EQ(currentDialogType(), DialogType::Shop);
    // One second outlasts a full three-overlay reveal, so one started behind the Shop would show
    // here.
    Seconds(1);
    EXPECT_EQ(ShownOverlays(), 0);
    EXPECT_FALSE(board()->usedHint);
    EXPECT_FALSE(board()->hintBeginShowing);
}

TEST_F(HintTest, FiveGemsPayAndTheOverlaysAppearOneByOneAPointOneSecondApart) {
    Enter(5);
    ASSERT_EQ(board()->hintRegion->ChildCount(), 3);
    Press();
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_TRUE(board()->usedHint);
    EXPECT_TRUE(board()->hintBeginShowing);
    EXPECT_EQ(ShownOverlays(), 1);
    EXPECT_TRUE(board()->hintRegion->Child(0)->activeSelf());
    // The press itself shows the first overlay, so three overlays need only two waits. A third
    // tick ends the reveal: hintShowing turns true 0.1 s after the last overlay appears.
    Seconds(0.1);
    EXPECT_EQ(ShownOverlays(), 2);
    Seconds(0.1);
    EXPECT_EQ(ShownOverlays(), 3);
    EXPECT_FALSE(board()->hintShowing);
    Seconds(0.1);
    EXPECT_TRUE(board()->hintShowing);
    EXPECT_FALSE(board()->hintBeginShowing);
    EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(HintTest, APressDuringTheRevealIsIgnored) {
    Enter(20);
    Press();
    Seconds(0.1);
    // Outside a reveal this press would hide the hint; here it neither hides nor charges (20 - 5 =
    // 15).
    Press();
    EXPECT_EQ(CurrencyController::GetBalance(), 15);
    EXPECT_EQ(ShownOverlays(), 2);
    Seconds(0.3);
    EXPECT_TRUE(board()->hintShowing);
    EXPECT_EQ(ShownOverlays(), 3);
}

TEST_F(HintTest, HidingAndShowingAgainInOnePlayCostsNothingMore) {
    // Seven gems cover one price but not two, so a second charge could not go through.
    Enter(7);
    Press();
    Seconds(0.4);
    Press();
    EXPECT_FALSE(board()->hintShowing);
    EXPECT_EQ(ShownOverlays(), 0);
    Press();
    Seconds(0.4);
    EXPECT_TRUE(board()->hintShowing);
    EXPECT_EQ(ShownOverlays(), 3);
    EXPECT_EQ(CurrencyController::GetBalance(), 2);
}

TEST_F(HintTest, ADragHidesTheShownHintAndStillMovesTheTile) {
    Enter(5);
    Press();
    Seconds(0.4);
    ASSERT_TRUE(board()->hintShowing);
    Slide(1, 1, 0, -1);
    EXPECT_FALSE(board()->hintShowing);
    EXPECT_EQ(ShownOverlays(), 0);
    EXPECT_EQ(board()->currentMove(), 1);
}

// A level without hintPath gives hintRegion no children, so the reveal is over without waiting for
// a tick.
TEST_F(HintTest, AnEmptyHintPathStillCostsAndEndsTheRevealAtOnce) {
    Enter(5, kNoHintLevel);
    EXPECT_EQ(board()->hintRegion->ChildCount(), 0);
    Press();
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_FALSE(board()->hintBeginShowing);
    EXPECT_TRUE(board()->hintShowing);
}

TEST_F(HintTest, AReplayedLevelPaysAgain) {
    // Ten gems are exactly two prices. Reloading the scene clears usedHint, so the second press
    // charges again: 10 - 5 - 5 = 0.
    Enter(10);
    Press();
    Seconds(0.4);
    engine.LoadSceneImmediate(content::kGameScene);
    Step(2);
    EXPECT_FALSE(board()->usedHint);
    Press();
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

}  // namespace
}  // namespace gametest
