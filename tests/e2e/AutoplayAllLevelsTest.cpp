// Every shipped level played by the game binary through real drags: `--autoplay` wins each one with
// three stars (a Star level with all its stars, a Classic level within its target), one world after
// another as a player's progress opens them. Next on the mode's last level opens its celebration, with
// every star of the mode, the day played and the reward. The sanitizer build plays the first levels of
// every world.
#include "GameProcess.h"

#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

struct PlayRun {
    const char* mode;
    int world;   // where the run starts; -1: a fresh data folder, from the first level on
    int levels;  // levels to play
};

std::string Name(const PlayRun& run) {
    return fmt::format("{}{}", run.mode, run.world < 0 ? std::string("All") : fmt::format("World{}", run.world));
}
void PrintTo(const PlayRun& run, std::ostream* os) { *os << Name(run) << " x" << run.levels; }

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build plays about twenty times slower: the first levels of each world, worlds in parallel.
const PlayRun kRuns[] = {{"Classic", 0, 15}, {"Classic", 1, 15}, {"Classic", 2, 15}, {"Classic", 3, 15},
                     {"Star", 0, 15},    {"Star", 1, 15},    {"Star", 2, 15},    {"Star", 3, 15}};
constexpr double kSeconds = 600;
#else
const PlayRun kRuns[] = {{"Classic", -1, 240}, {"Star", -1, 240}};
constexpr double kSeconds = 280;
#endif

class AutoplayAllLevels : public ::testing::TestWithParam<PlayRun> {};

TEST_P(AutoplayAllLevels, EveryLevelIsWonWithThreeStars) {
    const PlayRun run = GetParam();
    TempDir dir;
    const std::string data = dir.File("data");
    if (run.world >= 0) {
        // The progress of a player who has opened the world and stands at its first level.
        auto store = engine::SettingsStore::Open(data);
        store->SetInt(fmt::format("unlock_world_{}_{}", run.mode, run.world), 1);
        store->SetString("continue_play_mode", run.mode);
        store->SetInt("continue_play_world", run.world);
        store->SetInt("continue_play_level", 0);
        ASSERT_TRUE(store->Save());
    }
    const auto r = RunProcess({kGame, "--headless", "--data-dir", data, "--autoplay", std::to_string(run.levels), "--mode",
                               run.mode},
                              kSeconds);
    ASSERT_FALSE(r.timedOut) << r.out;

    // "Star/2/11 moves=12 target=0 stars=3"; a failed level prints "<level> failed: <why>", naming the move.
    static const std::regex line(R"(^(Classic|Star)/(\d+)/(\d+) moves=(\d+) target=(\d+) stars=(\d+)$)");
    static const std::regex celebration(R"(^(Classic|Star) complete: stars=(\d+) moves=(\d+) days=(\d+) reward=(\d+)$)");
    int played = 0, celebrations = 0, movesSum = 0;
    int world = run.world < 0 ? 0 : run.world, level = 0;
    for (const std::string& text : Lines(r.out)) {
        std::smatch m;
        if (std::regex_match(text, m, celebration)) {
            ++celebrations;
            EXPECT_EQ(played, 240) << "the celebration came before the mode's last level: " << text;
            EXPECT_EQ(m[1].str(), run.mode);
            EXPECT_EQ(std::stoi(m[2]), 720) << text;
            EXPECT_EQ(std::stoi(m[3]), movesSum) << text;
            EXPECT_EQ(std::stoi(m[4]), 1) << text;
            EXPECT_EQ(std::stoi(m[5]), 100) << text;
            continue;
        }
        if (!std::regex_match(text, m, line)) {
            ADD_FAILURE() << text;
            continue;
        }
        const std::string where = fmt::format("{}/{}/{}", m[1].str(), m[2].str(), m[3].str());
        EXPECT_EQ(where, fmt::format("{}/{}/{}", run.mode, world, level)) << "levels out of order";
        const int moves = std::stoi(m[4]), target = std::stoi(m[5]), stars = std::stoi(m[6]);
        EXPECT_EQ(stars, 3) << text;
        if (std::string(run.mode) == "Classic") {
            EXPECT_LE(moves, target) << text;
        }
        ++played;
        movesSum += moves;
        if (++level == 60) {
            level = 0;
            ++world;
        }
    }
    EXPECT_EQ(played, run.levels) << r.err;
    // Only a run through the whole mode reaches its last level.
    EXPECT_EQ(celebrations, run.levels == 240 ? 1 : 0) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutoplayAllLevels, ::testing::ValuesIn(kRuns), [](const auto& info) { return Name(info.param); });

}  // namespace
