// The skip-level, level-complete and unlock-world dialogs on the real scenes: the skip price, the
// "没有足够的宝石" notice, the free skip of a passed level, the stars popping in, and the world unlock.
#include "GameFixture.h"

#include "ui/toast/Toast.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/CUtils.h"
#include "features/dialogs/RewardedVideoButton.h"
#include "features/play/SkipLevelDialog.h"
#include "features/worlds/UnlockPackageDialog.h"
#include "features/play/WinDialog.h"

namespace gametest {
namespace {

// Puts the player on level 6, a one-move level, and leaves the unlocked level to each test, which
// sets it before EnterGame. With 6 the level is the highest open one and skipping it costs gems;
// with 9 it is already passed and the skip is free.
class SkipTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteLevel("Classic", 0, 6, kOneMoveLevel);
        SetCurrent("Classic", 0, 6);
    }
    int Cost() const { return ConfigController::Config().skipLevelCost; }
    void PressSkip() { ClickButton(controller()->skipLevelTr.get()); }
    // Null both when no dialog is open and when another kind is on top. PressYes uses the result
    // unchecked, so the skip dialog must be open by then, which takes a Step after PressSkip.
    SkipLevelDialog* SkipDialog() { return dynamic_cast<SkipLevelDialog*>(currentDialog()); }
    void PressYes() { ClickButton(SkipDialog()->gameObject()->FindInDescendants("Yes")); }
};

TEST_F(SkipTest, OnTheHighestOpenLevelOnlyTheDialogOpensWithThePriceInItsMessage) {
    // A price of 0 would let the paid and the free skip look alike.
    ASSERT_GT(Cost(), 0);
    Prefs::unlockedLevel(6);
    EnterGame();
    PressSkip();
    Step();
    ASSERT_NE(SkipDialog(), nullptr);
    EXPECT_EQ(SkipDialog()->message->text(), "花费 " + std::to_string(Cost()) + " 宝石跳过本关？");
    EXPECT_FALSE(controller()->isComplete);
    EXPECT_EQ(Prefs::unlockedLevel(), 6);
    // Closed without paying: play goes on.
    ClickButton(SkipDialog()->gameObject()->FindInDescendants("No"));
    Seconds(0.5);
    EXPECT_EQ(currentDialog(), nullptr);
    // The level's one solving move is made after the dialog has closed; completing it proves that
    // the board takes input again.
    Slide(1, 1, 0, -1);
    EXPECT_TRUE(controller()->isComplete);
}

TEST_F(SkipTest, PayingExactlyThePriceCompletesTheLevelAndTheWinDialogFollowsHalfASecondLater) {
    Prefs::unlockedLevel(6);
    // The boundary case: a balance equal to the price is enough and ends at 0.
    CurrencyController::SetBalance(Cost());
    EnterGame();
    PressSkip();
    Step();
    PressYes();
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_TRUE(controller()->isComplete);
    EXPECT_EQ(Prefs::unlockedLevel(), 7);
    EXPECT_EQ(Prefs::continuePlayLevel(), 7);
    // A skip writes no stars and no best move.
    EXPECT_EQ(Prefs::GetNumStar(0, 6), 0);
    // -1 stands for no best move stored, so the skip must not have recorded one.
    EXPECT_EQ(Prefs::bestMove(), -1);
    // The checks fall at 0.45 s and 0.55 s, either side of the half second. The first asks only
    // that the dialog is not Win, since the skip dialog may still be hiding then.
    Seconds(0.45);
    EXPECT_NE(currentDialogType(), DialogType::Win);
    Seconds(0.1);
    ASSERT_NE(currentDialog(), nullptr);
    EXPECT_EQ(currentDialogType(), DialogType::Win);
    // The skipped level counts as passed: Next opens the following one.
    ClickButton(currentDialog()->gameObject()->FindInDescendants("Next"));
    Seconds(1);
    EXPECT_EQ(Prefs::currentLevel(), 7);
    EXPECT_TRUE(controller()->levelLoaded());
}

TEST_F(SkipTest, ASecondTapWhileTheDialogHidesNeitherPaysNorCompletesAgain) {
    Prefs::unlockedLevel(6);
    // Three times the price, so that a second payment would succeed and be seen: the balance would
    // end at one price instead of two.
    CurrencyController::SetBalance(3 * Cost());
    EnterGame();
    PressSkip();
    Step();
    SkipLevelDialog* dialog = SkipDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->OnYes();
    dialog->OnYes();
    EXPECT_EQ(CurrencyController::GetBalance(), 2 * Cost());
    EXPECT_EQ(Prefs::unlockedLevel(), 7);
    EXPECT_EQ(Prefs::continuePlayLevel(), 7);
}

TEST_F(SkipTest, ShortOfGemsTheNoticeShowsForTwoSecondsAndNothingChanges) {
    Prefs::unlockedLevel(6);
    // One gem short, the nearest balance that must be refused.
    CurrencyController::SetBalance(Cost() - 1);
    EnterGame();
    PressSkip();
    Step();
    PressYes();
    EXPECT_EQ(CurrencyController::GetBalance(), Cost() - 1);
    EXPECT_FALSE(controller()->isComplete);
    EXPECT_EQ(Prefs::unlockedLevel(), 6);
    ASSERT_NE(Toast::instance.get(), nullptr);
    // The toast is looked at a frame after it was asked for.
    Step();
    EXPECT_TRUE(Toast::instance->isShowing);
    auto* text = Toast::instance->messageTransform->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "没有足够的宝石");
    // The shop opens over the skip dialog, which waits under it to be paid once there are gems.
    Seconds(1);
    EXPECT_EQ(currentDialogType(), DialogType::Shop);
    currentDialog()->Close();
    Seconds(1);
    // Closing the shop must bring back the same kind of dialog as before, still showing, so that
    // the player can press Yes again without reopening it.
    ASSERT_NE(SkipDialog(), nullptr);
    EXPECT_TRUE(SkipDialog()->IsShowing());
}

TEST_F(SkipTest, APassedLevelIsSkippedForFreeKeepingItsStarsAndBestMove) {
    Prefs::unlockedLevel(9);
    Prefs::SetNumStar(0, 6, 2);
    // Like unlockedLevel, bestMove works on the current level, which SetUp has already set to 6.
    Prefs::bestMove(4);
    CurrencyController::SetBalance(3);
    EnterGame();
    PressSkip();
    // No frame has run since the press, so the skip went straight through without asking for a
    // price.
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_TRUE(controller()->isComplete);
    EXPECT_EQ(Prefs::unlockedLevel(), 9);
    EXPECT_EQ(Prefs::continuePlayLevel(), 7);
    EXPECT_EQ(CurrencyController::GetBalance(), 3);
    Seconds(0.55);
    ASSERT_NE(currentDialog(), nullptr);
    EXPECT_EQ(currentDialogType(), DialogType::Win);
    EXPECT_EQ(Prefs::GetNumStar(0, 6), 2);
    EXPECT_EQ(Prefs::bestMove(), 4);
    // Once more after the level is complete: the same bookkeeping, the dialog again.
    PressSkip();
    Seconds(1);
    EXPECT_EQ(currentDialogType(), DialogType::Win);
    EXPECT_EQ(Prefs::unlockedLevel(), 9);
}

// The level-complete dialog's stars, for each stored count.
class WinStarsTest : public GameTest, public ::testing::WithParamInterface<int> {};

// Level 12 is below the unlocked 30, so skipping it is free and the dialog shows the stored stars.
// That lets the test choose any count without having to play for it.
TEST_P(WinStarsTest, TheStoredStarsPopInAfterHalfASecondThreeTenthsApart) {
    const int stars = GetParam();
    WriteLevel("Classic", 2, 12, kOneMoveLevel);
    SetCurrent("Classic", 2, 12);
    Prefs::UnlockWorld("Classic", 2);
    Prefs::unlockedLevel(30);
    Prefs::SetNumStar(2, 12, stars);
    EnterGame();
    ClickButton(controller()->skipLevelTr.get());
    while (currentDialogType() != DialogType::Win && engine.time().time < 2) Step();
    auto* win = dynamic_cast<WinDialog*>(currentDialog());
    ASSERT_NE(win, nullptr);
    // The dialog's start step, where the star routine begins.
    Step();
    EXPECT_EQ(win->levelName->text(), "关卡 13");
    // Counts the star images that are active now; it is called again after each wait.
    auto shown = [&] {
        int n = 0;
        for (auto& s : win->stars) n += s->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    const int starSounds0 = PlayedCount("star");
    Seconds(0.48);
    EXPECT_EQ(shown(), 0);
    // Now 0.51 s after the start step, just past the first star's half second. The loop then looks
    // at 0.81 s and 1.11 s, each shortly after the next star is due. With 1 star stored the count
    // stays at 1; with 3 it goes 1, 2, 3.
    Seconds(0.03);
    EXPECT_EQ(shown(), std::min(stars, 1));
    for (int i = 1; i < 3; ++i) {
        Seconds(0.3);
        EXPECT_EQ(shown(), std::min(stars, i + 1)) << "after step " << i;
    }
    // Lets the last star finish popping in before its scale and alpha are compared with 1.
    Seconds(0.5);
    // One sound for each star shown, and so none for a count of 0.
    EXPECT_EQ(PlayedCount("star") - starSounds0, stars);
    for (int i = 0; i < stars; ++i) {
        GameObject* o = win->stars[static_cast<size_t>(i)]->gameObject();
        EXPECT_NEAR(o->localScale().x, 1, 1e-4);
        EXPECT_NEAR(win->stars[static_cast<size_t>(i)]->alpha(), 1, 1e-4);
    }
}

// 0 checks that nothing appears, 1 that the sequence stops early, and 3 that it fills every slot.
INSTANTIATE_TEST_SUITE_P(Counts, WinStarsTest, ::testing::Values(0, 1, 3));

// The unlock dialog as the world select screen opens it.
class UnlockTest : public GameTest {
protected:
    // Opens the unlock dialog for the given world with Classic as the current mode, which decides
    // whose world gets unlocked. A dialog controller is created only if the scene has none.
    // Returns null when the dialog cannot be had as an UnlockPackageDialog, so callers check
    // before using it.
    UnlockPackageDialog* Open(int world) {
        Prefs::currentMode("Classic");
        engine.LoadSceneImmediate(content::kWorldSelectScene);
        Step(2);
        if (!DialogController::instance) engine.Instantiate(content::kDialogControllerTemplate);
        auto* dialog = DialogController::instance->GetDialogAs<UnlockPackageDialog>(DialogType::UnlockPackage);
        if (dialog == nullptr) return nullptr;
        dialog->worldIndex = world;
        DialogController::instance->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
        Step();
        return dialog;
    }
};

TEST_F(UnlockTest, WithoutAnEarnedVideoTheWorldStaysLockedAndTheDialogOpen) {
    UnlockPackageDialog* dialog = Open(2);
    ASSERT_NE(dialog, nullptr);
    // Pressing Watch is not enough: the unlock belongs to OnVideoEarned, which is not called here.
    ClickButton(dialog->gameObject()->FindInDescendants("Watch"));
    Seconds(0.5);
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 2));
    EXPECT_FALSE(CUtils::IsBuyItem());
    EXPECT_TRUE(dialog->IsShowing());
}

TEST_F(UnlockTest, AnEarnedVideoOpensTheWorldOfTheCurrentModeOnlyAndCloses) {
    UnlockPackageDialog* dialog = Open(2);
    ASSERT_NE(dialog, nullptr);
    // The dialog is destroyed when it closes, so the last check goes through a handle and not the
    // raw pointer.
    engine::Handle<UnlockPackageDialog> h(dialog);
    dialog->OnVideoEarned();
    EXPECT_TRUE(Prefs::IsWorldUnlocked("Classic", 2));
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Star", 2));
    // World 1 stays locked even though world 2 opens: the unlock names one world and does not fill
    // in those before it.
    EXPECT_FALSE(Prefs::IsWorldUnlocked("Classic", 1));
    EXPECT_TRUE(CUtils::IsBuyItem());
    Seconds(0.5);
    EXPECT_FALSE(h);
}

TEST_F(GameTest, AWatchedRewardedVideoCreditsTheConfiguredGemsAndSaysSo) {
    EnterGame();
    CurrencyController::SetBalance(1);
    const int amount = ConfigController::Config().rewardedVideoAmount;
    ASSERT_GT(amount, 0);
    auto* button = engine.CreateObject("Video")->AddComponent<RewardedVideoButton>();
    // The click by itself pays nothing. The gems come with OnUserEarnedReward, called by hand here
    // in place of a finished video.
    button->OnClick();
    EXPECT_EQ(CurrencyController::GetBalance(), 1);
    button->OnUserEarnedReward();
    EXPECT_EQ(CurrencyController::GetBalance(), 1 + amount);
    // The balance text on the scene must follow the credit without a reload.
    auto* balance = SceneObject("Balance")->GetComponent<engine::Text>();
    EXPECT_EQ(balance->text(), std::to_string(1 + amount));
    Step();
    ASSERT_TRUE(Toast::instance->isShowing);
    EXPECT_EQ(Toast::instance->messageTransform->GetComponent<engine::Text>()->text(),
              "获得" + std::to_string(amount) + "宝石");
}

}  // namespace
}  // namespace gametest
