// Wins counted once and payments saved with what they bought, on the real game scene through its buttons:
// a skip after a win, a worse replay's stars, a paid skip looked at after every save of the file.
#include "GameFixture.h"
#include "support/SavePoints.h"

#include "services/achievements/GameAchievements.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/CryptoHelper.h"
#include "features/play/SkipLevelDialog.h"
#include "features/play/WinDialog.h"

#include <optional>

namespace gametest {
namespace {

// The gem balance in a file snapshot; nullopt when it is missing or cannot be read.
std::optional<int> StoredCoins(const savepoints::Snapshot& rows) {
    auto it = rows.find("coins");
    if (it == rows.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&it->second);
    if (text == nullptr) return std::nullopt;
    auto clear = VRN::CryptoPlayerPrefs::Helper::DecryptString(*text, CPlayerPrefs::getEncryptionPassword("coins"));
    if (!clear) return std::nullopt;
    return std::stoi(*clear);
}

class CountedOnceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteLevel("Classic", 0, 4, kOneMoveLevel);
        SetCurrent("Classic", 0, 4);
    }
    void PressSkip() { ClickButton(controller()->skipLevelTr.get()); }
    void PressBack() {
        engine.Service<Input>().PushKey(KeyCode::Escape, true);
        Step();
        engine.Service<Input>().PushKey(KeyCode::Escape, false);
        Step();
    }
    void WaitForBall() {
        while (ballEndTime < 0 && engine.time().time < 10) Step();
        ASSERT_GE(ballEndTime, 0);
    }
    // Shown star images of the open level-complete dialog.
    int ShownStars() {
        auto* win = dynamic_cast<WinDialog*>(currentDialog());
        if (win == nullptr) return -1;
        int n = 0;
        for (auto& s : win->stars) n += s->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    Tarnwick::GameAchievements& Achievements() { return Tarnwick::GameAchievements::Get(); }
};

// One win and then skips, before the win dialog opens and after Escape closed it: the win is counted
// (and its rewards paid) once.
TEST_F(CountedOnceTest, SkipsAfterAWinNeitherCountTheWinAgainNorPay) {
    Prefs::unlockedLevel(4);
    EnterGame();
    const int win10 = Achievements().GetAchievement("win_10")->currentStep;
    const int stars30 = Achievements().GetAchievement("stars_30")->currentStep;
    Slide(1, 1, 0, -1);
    WaitForBall();
    const int balance = CurrencyController::GetBalance();
    EXPECT_EQ(Achievements().GetAchievement("win_10")->currentStep, win10 + 1);
    EXPECT_EQ(Achievements().GetAchievement("stars_30")->currentStep, stars30 + 3);

    PressSkip();  // the win dialog is not open yet
    Seconds(1);
    ASSERT_EQ(currentDialogType(), DialogType::Win);
    PressBack();
    Seconds(1);
    ASSERT_EQ(currentDialog(), nullptr);
    for (int i = 0; i < 3; ++i) {
        PressSkip();
        Seconds(1);
        ASSERT_EQ(currentDialogType(), DialogType::Win) << "skip " << i;
        PressBack();
        Seconds(1);
    }
    EXPECT_EQ(Achievements().GetAchievement("win_10")->currentStep, win10 + 1);
    EXPECT_EQ(Achievements().GetAchievement("stars_30")->currentStep, stars30 + 3);
    EXPECT_EQ(CurrencyController::GetBalance(), balance);
    // What is stored agrees.
    Achievements().UpdateData();
    EXPECT_EQ(Achievements().GetAchievement("win_10")->currentStep, win10 + 1);
}

// A replay with fewer stars keeps the level's best, and the win dialog shows the stars of this play.
TEST_F(CountedOnceTest, AWorseReplayKeepsTheBestStarsAndTheDialogShowsThisPlays) {
    Prefs::unlockedLevel(9);
    Prefs::SetNumStar(0, 4, 3);
    EnterGame();
    // Three moves for a target of one: one star.
    Slide(1, 1, 0, 1);
    Slide(1, 2, 0, -1);
    Slide(1, 1, 0, -1);
    WaitForBall();
    EXPECT_EQ(board()->earnedStars(), 1);
    EXPECT_EQ(Prefs::GetNumStar(0, 4), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("num_star_Classic_0_4", -1), 3);
    Seconds(3);
    EXPECT_EQ(ShownStars(), 1);

    // A skip shows what is stored, the best.
    SetCurrent("Classic", 0, 4);
    EnterGame();
    PressSkip();
    Seconds(3);
    EXPECT_EQ(ShownStars(), 3);
}

// The skip's price and the skipped level's completion reach the file in one save: whatever save a kill
// follows, the file holds both or neither, and it holds both as soon as the skip is paid.
TEST_F(CountedOnceTest, APaidSkipAndTheSkippedLevelAreSavedTogether) {
    const int cost = ConfigController::Config().skipLevelCost;
    Prefs::unlockedLevel(4);
    CurrencyController::SetBalance(cost);
    EnterGame();
    PressSkip();
    Step();
    auto* dialog = dynamic_cast<SkipLevelDialog*>(currentDialog());
    ASSERT_NE(dialog, nullptr);
    {
        savepoints::EverySavePoint watch([cost](const savepoints::Snapshot& file) {
            const std::optional<int> coins = StoredCoins(file);
            const auto unlocked = savepoints::IntOr(file, "unlocked_level_Classic_0", 0);
            ASSERT_TRUE(coins);
            EXPECT_TRUE((*coins == cost && unlocked == 4) || (*coins == 0 && unlocked == 5))
                << "a kill here leaves " << *coins << " gems with level 4 " << (unlocked == 5 ? "passed" : "open");
        });
        ClickButton(dialog->gameObject()->FindInDescendants("Yes"));
        EXPECT_GE(watch.saves, 1);
    }
    const auto file = savepoints::ReadFile(PlayerPrefs::Store().FilePath());
    EXPECT_EQ(StoredCoins(file), 0);
    EXPECT_EQ(savepoints::IntOr(file, "unlocked_level_Classic_0", 0), 5);
    EXPECT_EQ(savepoints::IntOr(file, "continue_play_level", 0), 5);
}

// A free skip of a passed level saves its bookkeeping at once too.
TEST_F(CountedOnceTest, AFreeSkipIsSavedAtOnce) {
    Prefs::unlockedLevel(9);
    EnterGame();
    PressSkip();
    const auto file = savepoints::ReadFile(PlayerPrefs::Store().FilePath());
    EXPECT_EQ(savepoints::IntOr(file, "continue_play_level", 0), 5);
}

}  // namespace
}  // namespace gametest
