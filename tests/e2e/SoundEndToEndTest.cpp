// The game's sound from the outside: which sound libraries a run maps, and a tap in the window heard
// through SDL's disk audio driver (it writes what it would play to a file).
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using e2e::RunProcess;
using e2e::TempDir;

const std::string kGame = GLIDE_MARBLE_BINARY;
const std::vector<std::string> kXvfb = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};

// Everything the dynamic loader opened in a run, from its LD_DEBUG=files report (one file per process).
std::string LoaderReport(const TempDir& dir) {
    std::string report;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("ld.", 0) == 0) {
            std::ifstream in(entry.path());
            report.append(std::istreambuf_iterator<char>(in), {});
        }
    return report;
}

std::vector<std::string> WithLoaderReport(const TempDir& dir, std::vector<std::string> command) {
    command.insert(command.begin(), {"env", "LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + dir.File("ld")});
    return command;
}

}  // namespace

// The home screen's first frame sounds nothing, so SDL_mixer is never opened; the window opens it.
TEST(Sound, SdlMixerIsMappedByTheWindowAndNotByAHeadlessStart) {
    TempDir dir;
    const auto headless = RunProcess(
        WithLoaderReport(dir, {kGame, "--headless", "--frames", "1", "--data-dir", dir.File("data")}));
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    const std::string report = LoaderReport(dir);
    ASSERT_NE(report.find("libSDL2-2.0.so.0"), std::string::npos) << "no loader report was written";
    EXPECT_EQ(report.find("libSDL2_mixer"), std::string::npos);

    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir windowDir;
    std::vector<std::string> window = {"env", "SDL_AUDIODRIVER=dummy"};
    window.insert(window.end(), kXvfb.begin(), kXvfb.end());
    window.insert(window.end(), {kGame, "--frames", "5", "--data-dir", windowDir.File("data")});
    const auto windowed = RunProcess(WithLoaderReport(windowDir, window), 120);
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    EXPECT_NE(LoaderReport(windowDir).find("libSDL2_mixer-2.0.so.0"), std::string::npos);
    EXPECT_NE(windowed.err.find("SDL_mixer on 'dummy'"), std::string::npos) << windowed.err;
}

// A tap on the home screen's music switch: its click reaches the sound output, and the music it
// switches off (due after the first half second) never starts.
TEST(Sound, ATapInTheWindowIsHeardOnTheSoundOutput) {
    if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string raw = dir.File("out.raw");
    std::vector<std::string> command = {"env", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw};
    command.insert(command.end(), kXvfb.begin(), kXvfb.end());
    command.insert(command.end(), {kGame, "--frames", "120", "--tap", "5:Music", "--data-dir", dir.File("data")});
    const auto r = RunProcess(command, 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // 44100 Hz, 16-bit stereo, as the mixer opens the output.
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    constexpr size_t kPerSecond = 44100 * 2;
    ASSERT_GT(samples.size(), kPerSecond * 3 / 2) << "the output file holds under 1.5 s";
    size_t first = samples.size();
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, samples.size()) << "nothing was heard";
    // The click is 0.12 s; the rest stays silent, so the music did not start.
    EXPECT_LT(last - first, kPerSecond / 2);
}
