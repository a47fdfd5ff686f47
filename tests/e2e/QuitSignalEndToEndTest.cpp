// Closing the terminal (SIGHUP), Ctrl+C (SIGINT) and SIGTERM quit the real binary as closing its window
// does: one line says so, the quit notices run with their save, and the exit code is 0. And the quit's
// schedule of return notifications, whatever scene the run started at.
#include "GameProcess.h"
#include "QuitSave.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;

struct SignalCase {
    const char* name;
    int signal;
    bool window;  // under Xvfb, else headless
};

class QuitSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, QuitsWithTheQuitSave) {
    const SignalCase& c = GetParam();
    if (c.window && !e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string data = dir.File("data");
    std::vector<std::string> argv;
    if (c.window) argv = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
    // The shell says the game's process id, then becomes the game; a year of game clock never ends by
    // itself.
    const std::vector<std::string> game = {"sh",      "-c", "echo pid=$$; exec \"$0\" \"$@\"", kGame, "--seconds",
                                           "31536000", "--probe", "1", "--data-dir", data};
    argv.insert(argv.end(), game.begin(), game.end());
    if (!c.window) argv.emplace_back("--headless");
    bool sent = false;
    const auto r = RunProcess(argv, 60, [&](const std::string& out, pid_t) {
        // Once the first frame has run: the scene is up, its controllers have started.
        const size_t at = out.find("pid=");
        if (at == std::string::npos || out.find("probe 1 ") == std::string::npos) return false;
        sent = kill(static_cast<pid_t>(std::stol(out.substr(at + 4))), c.signal) == 0;
        return true;
    });
    ASSERT_TRUE(sent) << r.out << r.err;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("[info] quitting on ") + c.name), std::string::npos) << r.err;
    EXPECT_TRUE(e2e::StoredLeaveTime(data)) << "the leave time of the quit save is missing";
    EXPECT_EQ(e2e::ScheduledNotifications(data), 6);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
                         testing::Values(SignalCase{"SIGHUP", SIGHUP, false}, SignalCase{"SIGINT", SIGINT, false},
                                         SignalCase{"SIGTERM", SIGTERM, false}, SignalCase{"SIGHUP", SIGHUP, true},
                                         SignalCase{"SIGINT", SIGINT, true}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name) + (info.param.window ? "Window" : "Headless");
                         });

// The return notifications belong to the run, not to the home screen: a run started at any scene of
// the game stores its leave and schedules one set, and the next run (at another scene) cancels that
// set on its return and schedules one again on leaving, not two.
TEST(QuitSave, ARunStartedAtAnySceneOfTheGameLeavesWithOneSchedule) {
    for (const char* scene : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(scene);
        TempDir dir;
        const std::string data = dir.File("data");
        for (const char* next : {scene, "2"}) {
            const auto r = RunProcess({kGame, "--headless", "--frames", "10", "--scene", next, "--data-dir", data});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(e2e::StoredLeaveTime(data));
            EXPECT_EQ(e2e::ScheduledNotifications(data), 6);
        }
    }
}

}  // namespace
