// The game's own start, in this process: a headless run loads a sound library only once a sound plays.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/audio/SoundLibraries.h"
#include "support/ProcessMaps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

using engine::SoundLibraries;

namespace {

// The game runs once per process, as main() runs it; ctest runs each of these tests in a process of its own.
bool gameRan = false;

// Runs the game headless for `frames` frames on a fresh data folder, as `glide-marble --headless --frames N`.
int RunHeadless(int frames) {
    gameRan = true;
    char pattern[] = "/tmp/gm_sound_start_XXXXXX";
    if (mkdtemp(pattern) == nullptr) return -1;
    app::AppOptions options;
    options.headless = true;
    options.frames = frames;
    options.dataDir = std::filesystem::path(pattern);
    const int exitCode = app::GameApp(std::move(options)).Run();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return exitCode;
}

}  // namespace

// The home screen's first frame: ten clips are loaded, none is heard (the music waits for its fade).
TEST(SoundAtStart, TheHeadlessFirstFrameLoadsNoSoundLibrary) {
    if (gameRan || SoundLibraries::IsLoaded(SoundLibraries::kSndfile))
        GTEST_SKIP() << "an earlier test in this process ran the game or played a sound";
    ASSERT_EQ(RunHeadless(1), 0);
    EXPECT_FALSE(SoundLibraries::IsLoaded(SoundLibraries::kSndfile));
    EXPECT_FALSE(SoundLibraries::IsLoaded(SoundLibraries::kMixer));
    EXPECT_FALSE(Mapped("libSDL2_mixer"));
}

// A second of the home screen starts the music on the null device, which plays it for its length:
// libsndfile comes then. Headless never opens the mixer.
TEST(SoundAtStart, TheFirstSoundPlayedHeadlessLoadsOnlyLibsndfile) {
    if (gameRan) GTEST_SKIP() << "an earlier test in this process ran the game";
    ASSERT_EQ(RunHeadless(60), 0);
    EXPECT_TRUE(SoundLibraries::IsLoaded(SoundLibraries::kSndfile));
    EXPECT_FALSE(SoundLibraries::IsLoaded(SoundLibraries::kMixer));
    EXPECT_FALSE(Mapped("libSDL2_mixer"));
}
