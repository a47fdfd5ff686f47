// One game per data folder, on the real binary: a second copy on a folder in use stops with code 3.
#include "GameProcess.h"

#include "engine/prefs/DataDirectoryLock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kGame = GLIDE_MARBLE_BINARY;

TEST(DataFolder, ASecondCopyOnTheSameFolderSaysSoAndExitsWithCode3) {
    e2e::TempDir data;
    engine::DataDirectoryLock::Result result{};
    std::string problem;
    {
        // The running copy holds the folder's lock as the game does.
        auto running = engine::DataDirectoryLock::TryAcquire(data.path(), result, problem);
        ASSERT_NE(running, nullptr) << problem;
        const auto second = e2e::RunProcess({kGame, "--headless", "--frames", "5", "--data-dir", data.path()});
        EXPECT_EQ(second.exitCode, 3) << second.err;
        const auto lines = e2e::Lines(second.err);
        ASSERT_EQ(lines.size(), 1u) << second.err;
        EXPECT_NE(lines[0].find("already running"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(data.path()), std::string::npos) << lines[0];
    }
    // Once the first copy is gone (however it ended), the folder is free again.
    const auto next = e2e::RunProcess({kGame, "--headless", "--frames", "5", "--data-dir", data.path()});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    // Another folder is never blocked by this one.
    e2e::TempDir other;
    auto running = engine::DataDirectoryLock::TryAcquire(data.path(), result, problem);
    EXPECT_EQ(e2e::RunProcess({kGame, "--headless", "--frames", "5", "--data-dir", other.path()}).exitCode, 0);
}

}  // namespace
