// The daily calendar and a day's level on the real game screen, and the celebration after a mode's
// last level with its reward paid once and the daily level after it.
#include "features/play/GameFixture.h"

#include "features/daily/CelebrationDialog.h"
#include "features/home/HomeController.h"
#include "features/play/GuestLevel.h"
#include "features/play/WinDialog.h"
#include "rules/Solver.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/DailyProgress.h"
#include "services/playerdata/ModeCompletion.h"

namespace gametest {
namespace {

// 10:00 on Monday 2027-01-04, in local seconds since 1970.
constexpr double kMondayMorning = 20822.0 * 86400 + 10 * 3600;

// Time stands still on one Monday morning, so the calendar, the streak and the day's level have
// fixed answers. Wins are recorded directly or played with the solver's moves, then checked on the
// screen and in the stored progress.
class DailyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CUtils::SetTimeSource([] { return kMondayMorning; });
    }
    void TearDown() override {
        // The time source is static and would outlast the test, leaving later tests in the process
        // on this Monday.
        CUtils::SetTimeSource({});
        GameTest::TearDown();
    }
    // The parsed date is dereferenced unchecked, so the text has to be a valid date.
    static CivilDate Day(const char* text) { return *CivilDate::Parse(text); }
    // Gives null when the parent, the named child or its Text is missing, so a lookup on an absent
    // object can be asserted instead of crashing inside here.
    engine::Text* TextOf(GameObject* parent, std::string_view name) {
        GameObject* o = parent != nullptr ? parent->FindInDescendants(name) : nullptr;
        return o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    }
    // The solver's moves as pointer drags.
    void PlaySolution() {
        // Solves the level on the board and plays the moves in order, as each one starts from the
        // arrangement the one before left. Slide takes a cell and an offset: a move from (1, 1) to
        // (1, 0) becomes Slide(1, 1, 0, -1). In Star mode the solver has to collect all stars as
        // well.
        ASSERT_NE(board(), nullptr);
        SolveOptions options;
        options.collectAllStars = board()->level->mode == Level::LevelMode::Star;
        const SolveResult s = Solver::Solve(Arrangement::FromLevel(*board()->level), options);
        ASSERT_TRUE(s.Solved());
        for (const GridMove& m : s.moves) Slide(m.from.x, m.from.y, m.To().x - m.from.x, m.To().y - m.from.y);
    }
    // Null when no dialog is open after the wait or the open one is not a T.
    template <class T>
    T* DialogAfter(double seconds) {
        Seconds(seconds);
        return dynamic_cast<T*>(currentDialog());
    }
};

TEST_F(DailyTest, TheCalendarShowsThirtyDaysToTodayWithTheirStarsAndTheStreak) {
    DailyProgress::RecordWin(Day("2027-01-02"), 2, 9, Day("2027-01-02"));
    engine.LoadSceneImmediate(content::kDailyScene);
    Step(2);
    // Thirty days with today included: 6 to 31 December are 26 days and 1 to 4 January the other
    // 4. The days just outside, 5 December and 5 January, must have no cell.
    for (const char* day : {"2026-12-06", "2027-01-02", "2027-01-04"})
        EXPECT_NE(SceneObject(std::string("Day_") + day), nullptr) << day;
    for (const char* day : {"2026-12-05", "2027-01-05"}) EXPECT_EQ(SceneObject(std::string("Day_") + day), nullptr) << day;
    GameObject* today = SceneObject("Day_2027-01-04");
    ASSERT_NE(TextOf(today, "Weekday"), nullptr);
    EXPECT_EQ(TextOf(today, "Weekday")->text(), "今天");
    EXPECT_EQ(TextOf(today, "Name")->text(), "1/4");
    GameObject* won = SceneObject("Day_2027-01-02");
    EXPECT_EQ(TextOf(won, "Weekday")->text(), "周六");
    // The second star lit and the third dark means the two stars recorded above are shown as two.
    EXPECT_TRUE(won->FindInDescendants("Star2")->activeSelf());
    EXPECT_FALSE(won->FindInDescendants("Star3")->activeSelf());
    EXPECT_FALSE(today->FindInDescendants("Star1")->activeSelf());
    // Won on the Saturday, nothing on Sunday: the streak is gone by Monday, the longest stays.
    ASSERT_NE(SceneObject("Subtitle"), nullptr);
    EXPECT_EQ(SceneObject("Subtitle")->GetComponent<engine::Text>()->text(), "连续 0 天 · 最长 1 天");
}

TEST_F(DailyTest, ADayIsPlayedOnTheGameScreenAndItsWinKeptForThatDay) {
    const CivilDate monday = Day("2027-01-04");
    engine.LoadSceneImmediate(content::kDailyScene);
    Step(2);
    ClickButton(SceneObject("Day_2027-01-04"));
    Seconds(1);
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    ASSERT_NE(GuestLevel::Current(), nullptr);
    ASSERT_NE(board(), nullptr);
    // The board has to hold the same level that Make gives for this date, so the date alone must
    // settle the level.
    const auto expected = DailyLevel::Make(monday);
    ASSERT_TRUE(expected);
    EXPECT_EQ(*board()->level, expected->level);
    EXPECT_EQ(board()->worldNameText->text(), "每日关卡");
    EXPECT_EQ(board()->levelNameText->text(), "1月4日 周一");
    const int unlocked = Prefs::GetUnlockedLevel("Classic", 0);

    PlaySolution();
    EXPECT_EQ(DailyProgress::GetNumStar(monday), 3);
    // The solver's solution is as short as the level's stated optimum, which is also why it earns
    // three stars.
    EXPECT_EQ(DailyProgress::GetBestMove(monday), expected->optimum);
    EXPECT_EQ(DailyProgress::Streak(monday), 1);
    EXPECT_EQ(ModeCompletion::DaysPlayed(), 1);
    EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), unlocked) << "the shipped levels' progress is not the daily's";

    // Next plays the latest day not won yet; Levels leads back to the calendar.
    WinDialog* win = DialogAfter<WinDialog>(3);
    ASSERT_NE(win, nullptr);
    ClickButton(win->gameObject()->FindInDescendants("Next"));
    Seconds(1);
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    // Monday has just been won, so Sunday the 3rd is the latest day left.
    ASSERT_TRUE(DailyLevel::Make(Day("2027-01-03")));
    EXPECT_EQ(*board()->level, DailyLevel::Make(Day("2027-01-03"))->level);
    EXPECT_EQ(board()->levelNameText->text(), "1月3日 周日");
    // Leaves through the back key's own scene change instead of a button; the guest level must be
    // gone once the calendar is open.
    controller()->backKey->LoadScene();
    Seconds(1);
    EXPECT_EQ(engine.activeSceneIndex(), content::kDailyScene);
    EXPECT_EQ(GuestLevel::Current(), nullptr);
}

TEST_F(DailyTest, TheModesLastLevelOpensTheCelebrationPaysOnceAndLeadsToTheDailyLevel) {
    // Puts the one-move level in the place of the mode's last one and unlocks it, so a single
    // slide finishes the mode.
    WriteLevel("Classic", 3, 59, kOneMoveLevel);
    Prefs::UnlockWorld("Classic", 3);
    Prefs::SetUnlockedLevel("Classic", 3, 59);
    // An earlier result for the totals to add to: 3 stars here and 3 from the last level make 6,
    // and 6 moves plus 1 make 7.
    PlayerPrefs::SetInt("num_star_Classic_0_0", 3);
    PlayerPrefs::SetInt("best_move_Classic_0_0", 6);
    const int gems = CurrencyController::GetBalance();
    // The second round wins the same level again. The totals must stay the same, as a level counts
    // once, and the reward must not be paid again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SetCurrent("Classic", 3, 59);
        EnterGame();
        Seconds(0.5);
        Slide(1, 1, 0, -1);
        WinDialog* win = DialogAfter<WinDialog>(3);
        ASSERT_NE(win, nullptr);
        ClickButton(win->gameObject()->FindInDescendants("Next"));
        auto* c = DialogAfter<CelebrationDialog>(1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->totals.stars, 6);
        EXPECT_EQ(c->totals.moves, 7);
        EXPECT_EQ(c->totals.days, 1);
        // 720 is 4 worlds of 60 levels with 3 stars each.
        EXPECT_EQ(c->starsValue->text(), "6 / 720");
        EXPECT_EQ(c->rewardPaid, round == 0 ? 100 : 0);
        EXPECT_EQ(c->rewardLine->text(), round == 0 ? "通关奖励 +100 宝石" : "通关奖励已领取");
        EXPECT_TRUE(ModeCompletion::IsRewardPaid("Classic"));
        // At least, not exactly, because achievements may add gems of their own.
        EXPECT_GE(CurrencyController::GetBalance(), gems + 100);
        // The first round ends at the celebration and the next one enters the level anew; only the
        // second goes on to the daily level.
        if (round == 0) continue;
        ClickButton(c->gameObject()->FindInDescendants("Daily"));
        Seconds(1);
        ASSERT_NE(GuestLevel::Current(), nullptr);
        EXPECT_EQ(board()->levelNameText->text(), "1月4日 周一");
    }
    // Only the first finish paid; achievements may have paid their own on the first.
    const int afterFirst = CurrencyController::GetBalance();
    // The paid mark is kept per mode, and Star has not been finished.
    EXPECT_FALSE(ModeCompletion::IsRewardPaid("Star"));

    // Home's Play no longer reopens the last level: it offers today's.
    engine.LoadSceneImmediate(content::kHomeScene);
    Step(2);
    EXPECT_TRUE(HomeController::PlayOffersDaily());
    EXPECT_EQ(SceneObject("Continue")->GetComponent<engine::Text>()->text(), "每日关卡 · 1月4日 周一");
    ClickButton(SceneObject("Play"));
    Seconds(1);
    ASSERT_EQ(engine.activeSceneIndex(), content::kGameScene);
    ASSERT_NE(GuestLevel::Current(), nullptr);
    EXPECT_EQ(*board()->level, DailyLevel::Make(Day("2027-01-04"))->level);
    EXPECT_EQ(CurrencyController::GetBalance(), afterFirst);
}

}  // namespace
}  // namespace gametest
