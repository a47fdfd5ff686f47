// The real binary killed right after each save of a won level: whatever save the kill follows, the
// gems in the file are exactly the rewards whose "received" flags are stored with them.
#include "GameProcess.h"
#include "support/SavePoints.h"

#include "meta/achievements/Achievements.h"
#include "playerdata/CPlayerPrefs.h"
#include "playerdata/CryptoHelper.h"
#include "playerdata/CurrencyController.h"
#include "playerdata/GameSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string kGame = GLIDE_MARBLE_BINARY;

std::optional<std::string> Deciphered(const savepoints::Snapshot& file, const std::string& key) {
    auto it = file.find(key);
    if (it == file.end()) return std::nullopt;
    const auto* text = std::get_if<std::string>(&it->second);
    if (text == nullptr) return std::nullopt;
    return VRN::CryptoPlayerPrefs::Helper::DecryptString(*text, CPlayerPrefs::getEncryptionPassword(key));
}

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

}  // namespace
