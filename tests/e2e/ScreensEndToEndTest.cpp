// The real binary driven by scripted presses and taps: the back key on every screen, and the pause
// dialog holding the ball mid-run.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using e2e::Lines;
using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

// The probe lines of a run by frame ("scene=3 dialog=Pause timeScale=0 ball=rolling"), and its end line.
struct ScriptedRun {
    std::map<int, std::string> probes;
    std::string end;
    int exitCode = -1;
    std::string err;
};

ScriptedRun Play(std::vector<std::string> args, const TempDir& dir) {
    std::vector<std::string> argv{kGame, "--headless", "--data-dir", dir.File("data")};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto r = RunProcess(argv, 120);
    ScriptedRun run;
    run.exitCode = r.exitCode;
    run.err = r.err;
    for (const std::string& line : Lines(r.out)) {
        if (line.rfind("probe ", 0) == 0) {
            const size_t space = line.find(' ', 6);
            run.probes[std::stoi(line.substr(6, space - 6))] = line.substr(space + 1);
        } else if (line.rfind("end ", 0) == 0) {
            run.end = line.substr(4);
        }
    }
    return run;
}

struct BackCase {
    const char* name;
    std::vector<std::string> args;  // the scene, the press at frame 40 and what comes before it
    std::string before;             // probed at frame 39
    std::string after;              // probed at frame 90
};

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, LeavesTheScreenOrClosesOnlyWhatIsOnTop) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    for (const char* a : {"--press", "40:Escape", "--probe", "39", "--probe", "90", "--frames", "100"}) args.push_back(a);
    const ScriptedRun run = Play(args, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.probes.at(39), GetParam().before);
    EXPECT_EQ(run.probes.at(90), GetParam().after);
    EXPECT_EQ(run.end, "frame=100 quit=0");
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, BackKey,
    ::testing::Values(
        BackCase{"Game", {"--scene", "3"}, "scene=3 dialog=none timeScale=1 ball=waiting",
                 "scene=2 dialog=none timeScale=1"},
        BackCase{"LevelSelect", {"--scene", "2"}, "scene=2 dialog=none timeScale=1", "scene=1 dialog=none timeScale=1"},
        BackCase{"WorldSelect", {"--scene", "1"}, "scene=1 dialog=none timeScale=1", "scene=0 dialog=none timeScale=1"},
        // Back on home asks before quitting (no Android host here to decide).
        BackCase{"Home", {"--scene", "0"}, "scene=0 dialog=none timeScale=1", "scene=0 dialog=QuitGame timeScale=1"},
        BackCase{"GameWithThePauseDialog", {"--scene", "3", "--tap", "10:Pause"},
                 "scene=3 dialog=Pause timeScale=0 ball=waiting", "scene=3 dialog=none timeScale=1 ball=waiting"},
        BackCase{"GameWithTheShop", {"--scene", "3", "--tap", "10:Gems"}, "scene=3 dialog=Shop timeScale=1 ball=waiting",
                 "scene=3 dialog=none timeScale=1 ball=waiting"},
        // The privacy panel takes the press: it closes, and home neither quits nor asks.
        BackCase{"HomeWithThePrivacyPanel", {"--scene", "0", "--tap", "10:PrivacyButton"},
                 "scene=0 dialog=none timeScale=1 panel=TKBPrivacyPolicy", "scene=0 dialog=none timeScale=1"},
        BackCase{"HomeWithTheAgePanel", {"--scene", "0", "--tap", "10:AgeButton"},
                 "scene=0 dialog=none timeScale=1 panel=TKBAgeAppropriate", "scene=0 dialog=none timeScale=1"}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST(BackKeyOnHome, PressedTwiceQuitsTheGame) {
    TempDir dir;
    const ScriptedRun run = Play({"--scene", "0", "--press", "40:Escape", "--probe", "60", "--press", "80:Escape", "--frames", "300"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.probes.at(60), "scene=0 dialog=QuitGame timeScale=1");
    EXPECT_EQ(run.end, "frame=80 quit=1") << "the second press quits at once";
}

TEST(PauseDialog, HoldsTheBallMidRunUntilResumed) {
    TempDir dir;
    // Autoplay solves the first level at once; the ball rolls from about frame 35 to 135.
    const ScriptedRun run = Play({"--autoplay", "1", "--tap", "60:Pause", "--probe", "100", "--probe", "400", "--tap",
                          "420:Pause/Panel/Resume", "--probe", "440", "--probe", "600"},
                         dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.probes.at(100), "scene=3 dialog=Pause timeScale=0 ball=rolling");
    EXPECT_EQ(run.probes.at(400), "scene=3 dialog=Pause timeScale=0 ball=rolling")
        << "five seconds later the ball has not moved on, and no win dialog replaced the pause";
    EXPECT_EQ(run.probes.at(440), "scene=3 dialog=none timeScale=1 ball=rolling");
    EXPECT_EQ(run.probes.at(600), "scene=3 dialog=Win timeScale=1 ball=arrived");
}

}  // namespace
