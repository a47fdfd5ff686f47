// The real binary killed right after each save of a won level: whatever save the kill follows, the
// gems in the file are exactly the rewards whose "received" flags are stored with them.
#include "GameProcess.h"
#include "support/Deciphered.h"
#include "support/SavePoints.h"

#include "services/achievements/Achievements.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <optional>
#include <string>

namespace {

using savepoints::Deciphered;

const std::string kGame = GLIDE_MARBLE_BINARY;

TEST(KillAtSave, AWonLevelsRewardsAreNeverPaidWithoutTheirFlagsWhereverTheKillLands) {
    ASSERT_TRUE(GameSettings::Load(GameSettings::DefaultPath()));
    bool finished = false;
    int kills = 0, paidAfterAKill = 0;
    for (int save = 1; save <= 40 && !finished; ++save) {
        SCOPED_TRACE("killed after save " + std::to_string(save));
        e2e::TempDir data;
        setenv("GLIDE_MARBLE_KILL_AFTER_SAVE", std::to_string(save).c_str(), 1);
        const auto run = e2e::RunProcess(
            {kGame, "--headless", "--autoplay", "1", "--mode", "Classic", "--data-dir", data.path()});
        unsetenv("GLIDE_MARBLE_KILL_AFTER_SAVE");
        finished = run.exitCode == 0;
        if (!finished) {
            ASSERT_EQ(run.exitCode, -1) << "neither killed nor finished: " << run.err;
            ++kills;
        }
        const auto file = savepoints::ReadFile(data.File("settings.db"));
        const auto coins = Deciphered(file, "coins");
        const int balance = coins ? std::stoi(*coins) : CurrencyController::DEFAULT_CURRENCY;
        int received = 0;
        for (const auto& [key, value] : file) {
            if (!key.starts_with(Tarnwick::Achievements::kKeyPrefix)) continue;
            const auto record = Deciphered(file, key);
            ASSERT_TRUE(record) << key;
            const auto a = Tarnwick::Achievements::ParseAchievement(std::string_view(*record));
            if (a && a->reward.received) received += a->reward.number;
        }
        EXPECT_EQ(balance, CurrencyController::DEFAULT_CURRENCY + received);
        if (!finished && received > 0) ++paidAfterAKill;
    }
    EXPECT_TRUE(finished) << "the run never got past its kills";
    EXPECT_GT(kills, 0);
    EXPECT_GT(paidAfterAKill, 0) << "no kill landed after the rewards were paid; the test looked at nothing";
}

// A return to the home screen and its quit, killed right after each of its saves: the schedule file the
// kill leaves is either gone (cancelled by the return) or the whole schedule of the quit's leave, a
// reminder and five gifts promising exactly the amounts stored for them. The return follows the first
// run by moments, so it pays no gift and changes no amount.
TEST(KillAtSave, TheScheduleLeftBehindIsWholeAndPromisesTheStoredGiftsWhereverTheKillLands) {
    const std::array<const char*, 5> giftKeys = {"noti_3_ruby", "noti_4_ruby", "noti_5_ruby", "noti_6_ruby",
                                                 "noti_7_ruby"};
    bool finished = false;
    int schedulesSeen = 0;
    for (int save = 1; save <= 20 && !finished; ++save) {
        SCOPED_TRACE("killed after save " + std::to_string(save));
        e2e::TempDir data;
        const std::vector<std::string> run = {kGame, "--headless", "--frames", "1", "--data-dir", data.path()};
        ASSERT_EQ(e2e::RunProcess(run).exitCode, 0) << "the first run";
        setenv("GLIDE_MARBLE_KILL_AFTER_SAVE", std::to_string(save).c_str(), 1);
        const auto result = e2e::RunProcess(run);
        unsetenv("GLIDE_MARBLE_KILL_AFTER_SAVE");
        finished = result.exitCode == 0;
        if (!finished) {
            ASSERT_EQ(result.exitCode, -1) << "neither killed nor finished: " << result.err;
        }

        std::ifstream in(data.File("scheduled_notifications.json"));
        if (!in) {
            EXPECT_FALSE(finished) << "a finished run left no schedule";
            continue;
        }
        ++schedulesSeen;
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(doc.is_array()) << "half a schedule";
        ASSERT_EQ(doc.size(), 6u);
        const auto settings = savepoints::ReadFile(data.File("settings.db"));
        for (size_t i = 0; i < giftKeys.size(); ++i) {
            const auto amount = savepoints::IntOr(settings, giftKeys[i], -1);
            EXPECT_EQ(doc[i + 1].value("message", ""),
                      "You got " + std::to_string(amount) + " free rubies. Let's play and challenge yourself")
                << giftKeys[i];
        }
    }
    EXPECT_TRUE(finished) << "the run never got past its kills";
    EXPECT_GT(schedulesSeen, 1) << "no kill left a schedule behind; the test looked at nothing";
}

}  // namespace
