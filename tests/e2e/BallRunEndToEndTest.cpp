// The real binary left while the ball rolls on a just-solved level (skip and Next, the back key, the
// end of the run): the settings file holds the level's stars and the rewards of the win, paid once.
#include "GameProcess.h"
#include "support/Deciphered.h"
#include "support/SavePoints.h"

#include "services/achievements/Achievements.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using savepoints::Deciphered;

const std::string kGame = GLIDE_MARBLE_BINARY;

std::optional<Tarnwick::Achievement> StoredAchievement(const savepoints::Snapshot& file, const std::string& id) {
    const auto record = Deciphered(file, std::string(Tarnwick::Achievements::kKeyPrefix) + id);
    if (!record) return std::nullopt;
    return Tarnwick::Achievements::ParseAchievement(std::string_view(*record));
}

struct LeaveCase {
    const char* name;
    // After autoplay has closed the first level's track; the ball rolls from about frame 35 to 165.
    std::vector<std::string> args;
    int exitCode;      // 1 when the run ends before autoplay saw the level-complete dialog
    int currentLevel;  // where the player is when the run ends
};

class LeaveWhileRolling : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveWhileRolling, TheStarsAndTheWinsRewardsAreStoredOnce) {
    ASSERT_TRUE(GameSettings::Load(GameSettings::DefaultPath()));
    const LeaveCase& c = GetParam();
    e2e::TempDir data;
    std::vector<std::string> argv{kGame, "--headless", "--data-dir", data.path(), "--autoplay", "1", "--mode", "Classic"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto run = e2e::RunProcess(argv, 120);
    ASSERT_EQ(run.exitCode, c.exitCode) << run.out << run.err;

    const auto file = savepoints::ReadFile(data.File("settings.db"));
    EXPECT_EQ(savepoints::IntOr(file, "num_star_Classic_0_0", 0), 3) << "the first level's solution is within its target";
    EXPECT_EQ(savepoints::IntOr(file, "unlocked_level_Classic_0", 0), 1);
    EXPECT_EQ(savepoints::IntOr(file, "currentLevel", -1), c.currentLevel);
    int received = 0;
    for (const char* id : {"first_win", "perfect_1"}) {
        const auto a = StoredAchievement(file, id);
        ASSERT_TRUE(a) << id;
        EXPECT_TRUE(a->isUnlocked) << id;
        EXPECT_TRUE(a->reward.received) << id;
        received += a->reward.number;
    }
    const auto wins = StoredAchievement(file, "win_10");
    ASSERT_TRUE(wins);
    EXPECT_EQ(wins->currentStep, 1);
    const auto coins = Deciphered(file, "coins");
    ASSERT_TRUE(coins);
    EXPECT_EQ(std::stoi(*coins), CurrencyController::DEFAULT_CURRENCY + received);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveWhileRolling,
    ::testing::Values(
        // Skip brings the ball home at once; the level-complete dialog follows and Next loads level 2.
        LeaveCase{"SkipThenNext", {"--frames", "300", "--tap", "60:Controls/SkipLevel", "--tap", "110:Win/Panel/Next"}, 0, 1},
        LeaveCase{"BackKey", {"--frames", "300", "--press", "60:Escape"}, 1, 0},
        LeaveCase{"RunEnds", {"--frames", "60"}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
