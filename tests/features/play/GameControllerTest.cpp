// The game scene controller on the real game scene: level entry, the completion bookkeeping, the
// level-complete dialog half a second after the ball arrives, play ending, Next, and a missing level.
#include "GameFixture.h"

#include "services/achievements/GameAchievements.h"
#include "rules/Const.h"
#include "features/play/WinDialog.h"
#include "ui/scenes/ScreenFader.h"

namespace gametest {
namespace {

// Levels and worlds are numbered from 0 in the store and from 1 on screen, so index 0 of each must
// read "世界 1" and "关卡 1".
TEST_F(GameTest, AFreshStoreEntersClassicWorldOneLevelOneAndContinuesFromThere) {
    EnterGame();
    ASSERT_NE(controller(), nullptr);
    EXPECT_TRUE(controller()->levelLoaded());
    EXPECT_FALSE(controller()->isComplete);
    EXPECT_FALSE(board()->tiles.empty());
    EXPECT_EQ(Prefs::continuePlayMode(), "Classic");
    EXPECT_EQ(Prefs::continuePlayWorld(), 0);
    EXPECT_EQ(Prefs::continuePlayLevel(), 0);
    EXPECT_EQ(board()->worldNameText->text(), "世界 1");
    EXPECT_EQ(board()->levelNameText->text(), "关卡 1");
}

TEST_F(GameTest, TheSkipButtonIsLinedUpUnderTheHintButton) {
    EnterGame();
    GameObject* skip = controller()->skipLevelTr.get();
    GameObject* hintButton = controller()->hintTr.get();
    ASSERT_NE(skip, nullptr);
    ASSERT_NE(hintButton, nullptr);
    // The two positions share one x, and since y grows upwards the smaller y puts skip below the
    // hint.
    EXPECT_FLOAT_EQ(skip->position().x, hintButton->position().x);
    EXPECT_LT(skip->position().y, hintButton->position().y);
}

TEST_F(GameTest, ClosingThePathEndsPlayAndTheWinDialogOpensHalfASecondAfterTheBallArrives) {
    WriteLevel("Classic", 0, 4, kOneMoveLevel);
    SetCurrent("Classic", 0, 4);
    // Level 4 is made the highest open one, so completing it has to raise both the unlocked level
    // and the continue position to 5. Had a later level been open already, the unlocked level
    // would not move.
    Prefs::unlockedLevel(4);
    EnterGame();
    Slide(1, 1, 0, -1);
    EXPECT_TRUE(controller()->isComplete);
    EXPECT_EQ(Prefs::unlockedLevel(), 5);
    EXPECT_EQ(Prefs::continuePlayLevel(), 5);
    EXPECT_EQ(Prefs::bestMove(), 1);

    while (ballEndTime < 0 && engine.time().time < 5) Step();
    // The loop above also ends at 5 seconds of game time. A ballEndTime still negative means the
    // ball never arrived, and the waits below would then be measured from nothing.
    ASSERT_GE(ballEndTime, 0);
    EXPECT_EQ(Prefs::GetNumStar(0, 4), 3);
    // The two waits bracket the half second: nothing is open 0.48 s after arrival, and the dialog
    // is there at 0.52 s. Changing the delay means moving both numbers.
    Seconds(0.48);
    EXPECT_EQ(currentDialog(), nullptr);
    Seconds(0.04);
    ASSERT_NE(currentDialog(), nullptr);
    EXPECT_EQ(currentDialogType(), DialogType::Win);
    EXPECT_EQ(PlayedCount("win"), 1);

    // Play has ended: undo and the hint do nothing.
    const int balance = CurrencyController::GetBalance();
    // The move count would fall from 1 to 0 if the undo still worked. For the hint, an unchanged
    // balance and a clear usedHint show that it was neither paid for nor given.
    board()->UndoMove();
    EXPECT_EQ(board()->currentMove(), 1);
    hint()->ShowHint();
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    EXPECT_FALSE(board()->usedHint);
}

TEST_F(GameTest, CompletingAPassedLevelKeepsTheUnlockedLevelAndMovesTheContinuePositionOn) {
    WriteLevel("Classic", 1, 10, kOneMoveLevel);
    SetCurrent("Classic", 1, 10);
    Prefs::UnlockWorld("Classic", 1);
    // Level 10 lies below the highest open level, 20, so the win counts as a replay. The unlocked
    // level stays at 20 while the continue position still goes to 10 + 1 = 11.
    Prefs::unlockedLevel(20);
    EnterGame();
    Slide(1, 1, 0, -1);
    EXPECT_EQ(Prefs::unlockedLevel(), 20);
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 2));
    EXPECT_EQ(Prefs::continuePlayWorld(), 1);
    EXPECT_EQ(Prefs::continuePlayLevel(), 11);
}

TEST_F(GameTest, CompletingAWorldsLastOpenLevelOpensTheNextWorldAndContinuesThere) {
    WriteLevel("Star", 0, 59, kOneMoveLevel);
    SetCurrent("Star", 0, 59);
    // unlockedLevel takes no mode or world and writes to the current ones, so SetCurrent has to
    // come first. A world's levels run from 0 to 59. Completing 59 leaves the unlocked level at
    // 60, one past the last, and the continue position turns over to level 0 of world 1.
    Prefs::unlockedLevel(59);
    EnterGame();
    Slide(1, 1, 0, -1);
    EXPECT_EQ(Prefs::GetUnlockedLevel("Star", 0), 60);
    EXPECT_TRUE(Prefs::IsWorldUnlocked("Star", 1));
    // Worlds open per mode: finishing world 0 of Star must leave Classic as it was.
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 1));
    EXPECT_EQ(Prefs::continuePlayMode(), "Star");
    EXPECT_EQ(Prefs::continuePlayWorld(), 1);
    EXPECT_EQ(Prefs::continuePlayLevel(), 0);
}

TEST_F(GameTest, AWonLevelAdvancesTheAchievementsAndAFreeSkipDoesNot) {
    WriteLevel("Classic", 0, 4, kOneMoveLevel);
    SetCurrent("Classic", 0, 4);
    Prefs::unlockedLevel(4);
    EnterGame();
    auto& achievements = Tarnwick::GameAchievements::Get();
    ASSERT_NE(achievements.GetAchievement("win_10"), nullptr);
    // The step is read before the win and compared as a difference, so the test does not depend on
    // where the achievement starts.
    const int before = achievements.GetAchievement("win_10")->currentStep;
    Slide(1, 1, 0, -1);
    while (ballEndTime < 0 && engine.time().time < 5) Step();
    ASSERT_GE(ballEndTime, 0);
    EXPECT_EQ(achievements.GetAchievement("win_10")->currentStep, before + 1);
    EXPECT_TRUE(achievements.GetAchievement("first_win")->isUnlocked);

    // The level is passed now: skipping it again is free and must not count as a win.
    SetCurrent("Classic", 0, 4);
    EnterGame();
    // With level 4 won, the unlocked level is above it, which is what makes this skip free. The
    // second after it gives a late count time to show up.
    controller()->SkipLevel();
    Seconds(1);
    EXPECT_EQ(Tarnwick::GameAchievements::Get().GetAchievement("win_10")->currentStep, before + 1);
}

// Next, pressed on the level-complete dialog, as the player does it.
class NextTest : public GameTest {
protected:
    // Needs the game scene entered on a kOneMoveLevel level. Three seconds cover the ball's run
    // and the dialog's half-second delay, and the last second covers the fade and the scene load.
    // The ASSERT inside leaves only this helper, which is also why it must return void.
    void WinAndPressNext() {
        Slide(1, 1, 0, -1);
        Seconds(3);
        auto* win = dynamic_cast<WinDialog*>(currentDialog());
        ASSERT_NE(win, nullptr);
        ClickButton(win->gameObject()->FindInDescendants("Next"));
        Seconds(1);
    }
};

TEST_F(NextTest, NextLoadsTheFollowingLevelThroughTheFader) {
    WriteLevel("Classic", 0, 7, kOneMoveLevel);
    SetCurrent("Classic", 0, 7);
    EnterGame();
    // Next loads the same scene index again, so the index alone cannot show a reload. The handle
    // goes empty once the old controller is destroyed, which proves the scene was rebuilt.
    engine::Handle<MainController> first(controller());
    WinAndPressNext();
    EXPECT_EQ(engine.activeSceneIndex(), content::kGameScene);
    EXPECT_FALSE(first);
    EXPECT_EQ(Prefs::currentLevel(), 8);
    ASSERT_NE(controller(), nullptr);
    EXPECT_FALSE(controller()->isComplete);
    EXPECT_EQ(board()->levelNameText->text(), "关卡 9");
}

TEST_F(NextTest, ADoubleTapOnNextAdvancesOneLevel) {
    WriteLevel("Classic", 0, 2, kOneMoveLevel);
    SetCurrent("Classic", 0, 2);
    EnterGame();
    Slide(1, 1, 0, -1);
    Seconds(3);
    auto* win = dynamic_cast<WinDialog*>(currentDialog());
    ASSERT_NE(win, nullptr);
    // Both calls come in the same frame, before the fader can change the scene. If each one
    // counted, the current level would go from 2 to 4 instead of 3.
    win->OnNextClick();
    win->OnNextClick();
    Seconds(1);
    EXPECT_EQ(Prefs::currentLevel(), 3);
}

TEST_F(NextTest, NextOnAWorldsLastLevelGoesToWorldSelect) {
    WriteLevel("Classic", 0, 59, kOneMoveLevel);
    SetCurrent("Classic", 0, 59);
    EnterGame();
    WinAndPressNext();
    EXPECT_EQ(engine.activeSceneIndex(), content::kWorldSelectScene);
    // The current level must stay at 59, because 60 would name no level of this world.
    EXPECT_EQ(Prefs::currentLevel(), 59);
}

TEST_F(GameTest, ALevelThatCannotBeReadLeadsToLevelSelectWithPlayBlocked) {
    // Neither the player's record nor the shipped one can be read.
    WriteLevel("Classic", 0, 3, "{\"size\": \"four\"}");
    WriteShippedLevel("Classic", 0, 3, "{\"size\": \"four\"}");
    SetCurrent("Classic", 0, 3);
    LogCapture log;
    engine.LoadSceneImmediate(content::kGameScene);
    // The handle is taken before the step that leaves the scene. A plain pointer could not be
    // tested afterwards, while the handle reads as empty when the controller is gone.
    engine::Handle<MainController> game(controller());
    // The level is looked up in the controller's start step; the scene changes at that frame's end.
    clock.Step();
    EXPECT_TRUE(LogHas(log, LogLevel::Error, "Level_3.json cannot be read"));
    EXPECT_FALSE(game);
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
}

TEST_F(GameTest, AStoredModeThatIsNoModeNeverBecomesAPath) {
    // As part of a path, ".." would climb out of the level folder. The controller has to log the
    // mode as unknown and go to level select, just as it does for an unreadable level.
    SetCurrent("../Classic", 0, 0);
    LogCapture log;
    engine.LoadSceneImmediate(content::kGameScene);
    Step(3);
    EXPECT_TRUE(LogHas(log, LogLevel::Error, "unknown mode \"../Classic\""));
    EXPECT_EQ(engine.activeSceneIndex(), content::kLevelSelectScene);
}

}  // namespace
}  // namespace gametest
