// The daily levels' stars, moves and streak; a mode's totals and its reward paid once; the version step.
#include "PlayerDataFixture.h"

#include "services/playerdata/DailyProgress.h"
#include "services/playerdata/ModeCompletion.h"
#include "services/playerdata/Prefs.h"
#include "support/Deciphered.h"
#include "support/SavePoints.h"
#include "support/SettingsFiles.h"

#include <fmt/format.h>

namespace {

using engine::PlayerPrefs;

class DailyProgressTest : public PlayerDataTest {};

CivilDate Day(const char* text) { return *CivilDate::Parse(text); }

TEST_F(DailyProgressTest, EachDayKeepsItsBestStarsAndMovesAcrossARestart) {
    const CivilDate a = Day("2027-01-02"), b = Day("2027-01-03");
    EXPECT_FALSE(DailyProgress::IsWon(a));
    EXPECT_EQ(DailyProgress::GetBestMove(a), -1);
    DailyProgress::RecordWin(a, 2, 9, b);
    DailyProgress::RecordWin(a, 1, 12, b);  // a worse replay takes nothing back
    DailyProgress::RecordWin(a, 3, 11, b);  // more stars with more moves: each best is kept on its own
    Restart();
    EXPECT_TRUE(DailyProgress::IsWon(a));
    EXPECT_EQ(DailyProgress::GetNumStar(a), 3);
    EXPECT_EQ(DailyProgress::GetBestMove(a), 9);
    EXPECT_FALSE(DailyProgress::IsWon(b));
    EXPECT_EQ(OnDisk("daily_num_star_20270102"), (std::pair<std::string, std::string>{"3", "integer"}));
    EXPECT_EQ(OnDisk("daily_best_move_20270102"), (std::pair<std::string, std::string>{"9", "integer"}));
}

// Each step: the day whose level is won and the player's date then, and the streak afterwards as it
// reads on that date.
TEST_F(DailyProgressTest, TheStreakCountsDaysWonOnTheDayItself) {
    struct Step {
        const char* won;
        const char* today;
        bool grows;
        int streak;
    };
    const Step steps[] = {
        {"2027-01-01", "2027-01-01", true, 1},
        {"2027-01-01", "2027-01-01", false, 1},  // once a day
        {"2027-01-02", "2027-01-02", true, 2},
        {"2026-12-25", "2027-01-03", false, 2},  // an old day from the calendar counts no day; today may still be
        {"2027-01-03", "2027-01-03", true, 3},
        {"2027-01-05", "2027-01-05", true, 1},   // the 4th was missed: a new streak
        {"2027-01-06", "2027-01-06", true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(fmt::format("{} on {}", s.won, s.today));
        EXPECT_EQ(DailyProgress::RecordWin(Day(s.won), 3, 5, Day(s.today)), s.grows);
        EXPECT_EQ(DailyProgress::Streak(Day(s.today)), s.streak);
    }
    EXPECT_EQ(DailyProgress::BestStreak(), 3);
    // Alive through the next day (not yet played), gone the day after.
    EXPECT_EQ(DailyProgress::Streak(Day("2027-01-07")), 2);
    EXPECT_EQ(DailyProgress::Streak(Day("2027-01-08")), 0);
}

TEST_F(DailyProgressTest, TheCalendarOffersTodayAndTheTwentyNineDaysBefore) {
    const CivilDate today = Day("2027-03-01");
    EXPECT_TRUE(DailyProgress::IsOffered(today, today));
    EXPECT_TRUE(DailyProgress::IsOffered(Day("2027-01-31"), today));
    EXPECT_FALSE(DailyProgress::IsOffered(Day("2027-01-30"), today));
    EXPECT_FALSE(DailyProgress::IsOffered(Day("2027-03-02"), today));
    now_ = 20822.0 * 86400 + 3600;  // local seconds: 01:00 on 2027-01-04
    EXPECT_EQ(DailyProgress::Today(), Day("2027-01-04"));
}

TEST_F(DailyProgressTest, ValuesTheGameNeverWritesReadAsTheNearestEnd) {
    PlayerPrefs::SetInt("daily_num_star_20270102", 9);
    PlayerPrefs::SetInt("daily_best_move_20270102", -7);
    PlayerPrefs::SetInt("daily_streak", -3);
    PlayerPrefs::SetInt("daily_streak_day", 20271399);
    engine::LogCapture log;
    EXPECT_EQ(DailyProgress::GetNumStar(Day("2027-01-02")), 3);
    EXPECT_EQ(DailyProgress::GetBestMove(Day("2027-01-02")), -1);
    EXPECT_EQ(DailyProgress::Streak(Day("2027-01-02")), 0);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "daily_streak_day"));
    // A streak day that is no date starts the streak again.
    EXPECT_TRUE(DailyProgress::RecordWin(Day("2027-01-02"), 3, 5, Day("2027-01-02")));
    EXPECT_EQ(DailyProgress::Streak(Day("2027-01-02")), 1);
}

// A file of the version before keeps every key when the game brings it to this version, and the new
// keys written then are there at the next start.
TEST_F(DailyProgressTest, AnOlderFileKeepsItsProgressThroughTheVersionStep) {
    PlayerPrefs::Close();
    const auto file = dir_ / "settings.db";
    std::filesystem::remove(file);
    ASSERT_EQ(settingsfiles::Exec(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                                        "INSERT INTO prefs VALUES('unlocked_level_Classic_0', 12), ('currentMode', 'Star'),"
                                        " ('num_star_Classic_0_3', 2); PRAGMA user_version = 1;"),
              "");
    PlayerPrefs::Open(dir_);
    EXPECT_FALSE(PlayerPrefs::Store().IsReadOnly());
    DailyProgress::RecordWin(Day("2027-01-02"), 2, 8, Day("2027-01-02"));
    Restart();
    EXPECT_EQ(settingsfiles::Query(file, "PRAGMA user_version"), std::to_string(engine::SettingsStore::kSchemaVersion));
    EXPECT_EQ(Prefs::GetUnlockedLevel("Classic", 0), 12);
    EXPECT_EQ(Prefs::currentMode(), "Star");
    EXPECT_EQ(Prefs::GetNumStar("Classic", 0, 3), 2);
    EXPECT_EQ(DailyProgress::GetNumStar(Day("2027-01-02")), 2);
    EXPECT_EQ(DailyProgress::Streak(Day("2027-01-02")), 1);
}

class ModeCompletionTest : public PlayerDataTest {};

TEST_F(ModeCompletionTest, TotalsSumTheModesLevelsAndTheDaysWon) {
    EXPECT_FALSE(ModeCompletion::IsComplete("Classic"));
    PlayerPrefs::SetInt("num_star_Classic_0_0", 3);
    PlayerPrefs::SetInt("num_star_Classic_3_59", 2);
    PlayerPrefs::SetInt("num_star_Star_1_1", 3);  // the other mode's
    PlayerPrefs::SetInt("best_move_Classic_0_0", 4);
    PlayerPrefs::SetInt("best_move_Classic_2_7", 11);
    PlayerPrefs::SetInt("best_move_Classic_2_8", -1);  // skipped: no moves
    ModeCompletion::NoteWinDay(Day("2027-01-02"));
    ModeCompletion::NoteWinDay(Day("2027-01-02"));
    ModeCompletion::NoteWinDay(Day("2027-01-04"));
    const auto t = ModeCompletion::TotalsOf("Classic");
    EXPECT_EQ(t.stars, 5);
    EXPECT_EQ(t.moves, 15);
    EXPECT_EQ(t.days, 2);
    PlayerPrefs::SetInt("unlock_world_Classic_3", 1);
    PlayerPrefs::SetInt("unlocked_level_Classic_3", 60);
    EXPECT_TRUE(ModeCompletion::IsComplete("Classic"));
    EXPECT_FALSE(ModeCompletion::IsComplete("Star"));
    EXPECT_TRUE(ModeCompletion::IsLastLevel(3, 59));
    EXPECT_FALSE(ModeCompletion::IsLastLevel(2, 59));
}

// The reward's gems and its flag reach the file in one save, once per mode, also after a restart; a
// flag that cannot be read counts as paid.
TEST_F(ModeCompletionTest, TheRewardIsPaidOncePerModeWithItsFlagInTheSameSave) {
    const int start = CurrencyController::GetBalance();
    {
        savepoints::EverySavePoint watch([start](const savepoints::Snapshot& file) {
            const auto coins = savepoints::Deciphered(file, "coins");
            const auto flag = savepoints::Deciphered(file, "mode_complete_reward_Classic");
            const int balance = coins ? std::stoi(*coins) : start;
            EXPECT_EQ(balance, start + (flag == std::optional<std::string>("1") ? 100 : 0));
        });
        EXPECT_EQ(ModeCompletion::PayReward("Classic", 100), 100);
        EXPECT_EQ(watch.saves, 1);
    }
    EXPECT_EQ(ModeCompletion::PayReward("Classic", 100), 0);
    Restart();
    EXPECT_TRUE(ModeCompletion::IsRewardPaid("Classic"));
    EXPECT_EQ(ModeCompletion::PayReward("Classic", 100), 0);
    EXPECT_EQ(CurrencyController::GetBalance(), start + 100);
    EXPECT_EQ(ModeCompletion::PayReward("Star", 100), 100);
    EXPECT_EQ(CurrencyController::GetBalance(), start + 200);

    PlayerPrefs::SetString("mode_complete_reward_Classic", "not enciphered");
    PlayerPrefs::SetString("mode_complete_reward_Star", "not enciphered");
    engine::LogCapture log;
    EXPECT_EQ(ModeCompletion::PayReward("Star", 100), 0);
    EXPECT_EQ(CurrencyController::GetBalance(), start + 200);
}

}  // namespace
