// The game's achievements: level results advance the shipped definitions and pay their gems once.
#include "MetaFixture.h"
#include "services/achievements/GameAchievements.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Tarnwick::GameAchievements;
using Tarnwick::LevelResult;

class GameAchievementsTest : public MetaTest {
protected:
    GameAchievements& Store() { return engine_->Service<GameAchievements>(); }
    static LevelResult Win(std::string mode, int level, int stars, int previousStars, int moves = 9, int target = 7) {
        return {std::move(mode), 0, level, stars, previousStars, moves, target};
    }
    const Tarnwick::Achievement& A(const char* id) { return *Store().GetAchievement(id); }
    // Saves, closes and reopens the settings and starts a new engine, as the next run of the game does.
    void NewRun() {
        Restart();
        clock_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine_->Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, dir_);
        clock_ = std::make_unique<engine::ManualClock>(*engine_);
    }
};

TEST_F(GameAchievementsTest, ShippedDefinitionsLoadWithoutComplaint) {
    engine::LogCapture log;
    auto& store = Store();
    EXPECT_EQ(log.Lines().size(), 0u);
    ASSERT_GE(store.achievements.size(), 4u);
    for (const auto& a : store.achievements) {
        EXPECT_FALSE(a.id.empty());
        EXPECT_GE(a.totalStep, 1) << a.id;
        EXPECT_EQ(a.reward.type, GameAchievements::kGemReward) << a.id;
        EXPECT_GT(a.reward.number, 0) << a.id;
        EXPECT_FALSE(store.GetMatchAchievement(a.type + ":Classic").empty() &&
                     store.GetMatchAchievement(a.type).empty())
            << a.id << " is advanced by no event";
    }
}

TEST_F(GameAchievementsTest, AFirstWinCompletesAndPaysOnce) {
    const int before = CurrencyController::GetBalance();
    Store().ReportLevelCompleted(Win("Star", 0, 2, 0));
    EXPECT_TRUE(A("first_win").isUnlocked);
    EXPECT_TRUE(A("first_win").reward.received);
    EXPECT_EQ(A("win_10").currentStep, 1);
    EXPECT_EQ(CurrencyController::GetBalance(), before + A("first_win").reward.number);

    // The payment is stored with the flag: a new run pays nothing again.
    Restart();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, dir_);
    const int paid = CurrencyController::GetBalance();
    Store().CollectCompletedRewards();
    Store().ReportLevelCompleted(Win("Star", 1, 1, 0));
    EXPECT_EQ(A("win_10").currentStep, 2);
    EXPECT_TRUE(A("first_win").reward.received);
    EXPECT_EQ(CurrencyController::GetBalance(), paid);
}

TEST_F(GameAchievementsTest, StarsCountOnlyTheGainOverTheEarlierBest) {
    Store().ReportLevelCompleted(Win("Star", 0, 2, 0));
    Store().ReportLevelCompleted(Win("Star", 0, 3, 2));
    Store().ReportLevelCompleted(Win("Star", 0, 1, 3));
    EXPECT_EQ(A("stars_30").currentStep, 3);
    EXPECT_EQ(A("win_10").currentStep, 3);
}

TEST_F(GameAchievementsTest, WorldsAndTargetMovesFollowModeAndLevel) {
    Store().ReportLevelCompleted(Win("Classic", 59, 3, 0, 7, 7));
    EXPECT_TRUE(A("classic_world").isUnlocked);
    EXPECT_FALSE(A("star_world").isUnlocked);
    EXPECT_TRUE(A("perfect_1").isUnlocked);
    EXPECT_EQ(A("perfect_20").currentStep, 1);

    Store().ReportLevelCompleted(Win("Star", 59, 3, 1, 5, 7));  // a replay, and the Star mode has no move target
    EXPECT_FALSE(A("star_world").isUnlocked);
    EXPECT_EQ(A("perfect_20").currentStep, 1);
    Store().ReportLevelCompleted(Win("Classic", 58, 3, 0, 8, 7));
    EXPECT_EQ(A("perfect_20").currentStep, 1);
}

// One win that completes several achievements tells of them in one notice; a win that pays nothing
// tells nothing, and a reward collected outside a report is told on its own.
TEST_F(GameAchievementsTest, WhatOneWinPaysIsToldOnce) {
    std::vector<std::vector<std::string>> told;
    engine::Lifetime listener;
    GameAchievements::rewardsPaid.Add(listener, [&told](const std::vector<Tarnwick::Achievement>& paid) {
        std::vector<std::string> ids;
        for (const auto& a : paid) ids.push_back(a.id);
        told.push_back(ids);
    });
    const int before = CurrencyController::GetBalance();
    Store().ReportLevelCompleted(Win("Classic", 0, 3, 0, 7, 7));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (std::vector<std::string>{"first_win", "perfect_1"}));
    EXPECT_EQ(CurrencyController::GetBalance(), before + A("first_win").reward.number + A("perfect_1").reward.number);

    Store().ReportLevelCompleted(Win("Classic", 1, 1, 0));
    EXPECT_EQ(told.size(), 1u);

    Store().Increasement("win_10", 10);
    Store().CollectCompletedRewards();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], (std::vector<std::string>{"win_10"}));
}

TEST_F(GameAchievementsTest, OnlyUnlockedOpenRewardsAreCollected) {
    const int before = CurrencyController::GetBalance();
    engine::LogCapture log;
    Store().ReceiveReward("win_50");
    EXPECT_FALSE(A("win_50").reward.received);
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "\"win_50\" has no reward"), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
}

TEST_F(GameAchievementsTest, AnUnknownRewardKindPaysNothing) {
    auto& store = Store();
    store.Load(R"([{"id":"odd", "type":"level_complete", "reward_type":"hat", "reward_number":"3"}])");
    const int before = CurrencyController::GetBalance();
    engine::LogCapture log;
    store.ReportLevelCompleted(Win("Classic", 0, 1, 0));
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "unknown reward kind \"hat\""), 1);
}

// The previous stars come from the stored progress: a count of -2147483648 there used to overflow the
// gain (3 - previous); counts outside 0 ... 3 are brought within it first.
TEST_F(GameAchievementsTest, StarCountsOutsideTheirRangeGainWithinIt) {
    Store().ReportLevelCompleted(Win("Star", 0, 3, std::numeric_limits<int>::min()));
    EXPECT_EQ(A("stars_30").currentStep, 3);
    Store().ReportLevelCompleted(Win("Star", 1, std::numeric_limits<int>::max(), 1));
    EXPECT_EQ(A("stars_30").currentStep, 5);
    Store().ReportLevelCompleted(Win("Star", 2, 2, std::numeric_limits<int>::max()));
    EXPECT_EQ(A("stars_30").currentStep, 5);
}

// The case from the field: a first Classic win at its target pays "first_win" and "perfect_1" (10 to
// 20 gems); a damaged stored "first_win" record then used to read as its start state, and the next win
// paid it again (25). Now the damaged record counts as received.
TEST_F(GameAchievementsTest, ADamagedStoredRecordIsNotPaidAgain) {
    Store().ReportLevelCompleted(Win("Classic", 0, 3, 0, 7, 7));
    ASSERT_EQ(CurrencyController::GetBalance(), 20);
    Restart();
    // One character of the stored text changed, as a damaged file holds it.
    std::string stored = engine::PlayerPrefs::GetString("achievement_first_win");
    stored[stored.size() - 3] = stored[stored.size() - 3] == 'Q' ? 'R' : 'Q';
    engine::PlayerPrefs::SetString("achievement_first_win", stored);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    NewRun();

    engine::LogCapture log;
    Store().ReportLevelCompleted(Win("Classic", 1, 2, 0, 9, 7));
    EXPECT_EQ(CurrencyController::GetBalance(), 20);
    EXPECT_TRUE(A("first_win").reward.received);
    EXPECT_EQ(A("win_10").currentStep, 2) << "the other records read as stored";
    EXPECT_EQ(LogCount(log, engine::LogLevel::Error, "\"first_win\" cannot be read"), 1);
    NewRun();
    Store().ReportLevelCompleted(Win("Classic", 2, 2, 0, 9, 7));
    EXPECT_EQ(CurrencyController::GetBalance(), 20);
}

// Whichever character of a paid achievement's stored text is damaged (the text then does not decipher,
// deciphers into no record, or into a record with a damaged value), no reward is paid twice.
TEST_F(GameAchievementsTest, NoDamageToAStoredRecordPaysItsRewardAgain) {
    Store().ReportLevelCompleted(Win("Star", 0, 1, 0));
    const int paid = CurrencyController::GetBalance();
    const std::string key = "achievement_first_win";
    const std::string intact = engine::PlayerPrefs::GetString(key);
    std::vector<std::pair<std::string, std::string>> afterFirstWin;
    for (const auto& [k, text] : engine::PlayerPrefs::Store().TextValues()) afterFirstWin.emplace_back(k, *text);
    static constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int unreadable = 0;
    for (size_t i = 0; i < intact.size(); ++i) {
        if (intact[i] == '=') continue;
        std::string damaged = intact;
        damaged[i] = kBase64[(kBase64.find(intact[i]) + 1 + i) % kBase64.size()];
        SCOPED_TRACE(damaged);
        engine::PlayerPrefs::DeleteAll();
        for (const auto& [k, text] : afterFirstWin) engine::PlayerPrefs::SetString(k, text);
        engine::PlayerPrefs::SetString(key, damaged);
        engine::LogCapture log;
        Tarnwick::GameAchievements store(*engine_);
        store.ReportLevelCompleted(Win("Star", 1, 1, 0));
        EXPECT_EQ(CurrencyController::GetBalance(), paid);
        EXPECT_TRUE(store.GetAchievement("first_win")->reward.received);
        unreadable += LogCount(log, engine::LogLevel::Error, "cannot be read");
    }
    EXPECT_GT(unreadable, 0);
}

}  // namespace
