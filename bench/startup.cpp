// Whole game process costs: the start to the home screen's first frame (`glide-marble --headless
// --frames 1`; the time is from fork to exit, `first_frame_ms` the median from fork to the first frame
// drawn, goal at most 50 ms; its peak resident memory beside it), and
// the peak resident memory of a run that plays one 6 x 6 level through the real game screens
// (`--autoplay 1`, goal under 80 MB). Release build. The window's own figures, beside a desktop
// puzzle, come from bench/window_vs_peer.sh.
#include "GameRun.h"

#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/Prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bench::GameRun RunOnce(const std::string& dataDir, const char* scene) {
    std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", dataDir};
    if (scene != nullptr) {
        args.emplace_back("--scene");
        args.emplace_back(scene);
    }
    return bench::RunGame(args, true);
}

void MeasureStartup(benchmark::State& state, const char* scene) {
    char pattern[] = "/tmp/gm_bench_startup_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dataDir = pattern;
    long peakKb = 0;
    std::vector<double> firstFrames;
    for (auto _ : state) {
        const bench::GameRun run = RunOnce(dataDir, scene);
        if (run.peakKb < 0 || run.firstFrameMs < 0) {
            state.SkipWithError("glide-marble --headless --frames 1 failed or drew no frame");
            break;
        }
        peakKb = std::max(peakKb, run.peakKb);
        firstFrames.push_back(run.firstFrameMs);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    if (!firstFrames.empty()) {
        std::nth_element(firstFrames.begin(), firstFrames.begin() + firstFrames.size() / 2, firstFrames.end());
        state.counters["first_frame_ms"] = firstFrames[firstFrames.size() / 2];
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// The game as it starts: the home scene with its pictures.
void BM_StartupHeadlessOneFrame(benchmark::State& state) { MeasureStartup(state, nullptr); }
// The engine check scene (index 9): the engine's own share of the start-up, with little content.
void BM_StartupCheckScene(benchmark::State& state) { MeasureStartup(state, "9"); }

// Points the continue position at a shipped 6 x 6 Classic level, as a player who has got that far.
bool PrepareSixBySixLevel(const std::string& dataDir) {
    engine::PlayerPrefs::Open(dataDir);
    Prefs::continuePlayMode("Classic");
    Prefs::continuePlayWorld(3);
    Prefs::continuePlayLevel(30);
    Prefs::currentMode("Classic");
    Prefs::currentWorld(3);
    Prefs::currentLevel(30);
    const bool saved = engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return saved;
}

// The peak memory of a run at a prepared 6 x 6 level: `args` after the program name and --data-dir.
void MeasureSixBySixLevel(benchmark::State& state, const std::vector<std::string>& args) {
    char pattern[] = "/tmp/gm_bench_level_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dataDir = pattern;
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool prepared = PrepareSixBySixLevel(dataDir);
        state.ResumeTiming();
        std::vector<std::string> argv{"--headless", "--data-dir", dataDir};
        argv.insert(argv.end(), args.begin(), args.end());
        const long kb = prepared ? bench::RunGamePeakKb(argv) : -1;
        if (kb < 0) {
            state.SkipWithError("glide-marble at Classic/3/30 failed");
            break;
        }
        peakKb = std::max(peakKb, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// One 6 x 6 level played to its level-complete dialog by the solver's moves; the time is the whole run
// (mostly game time stepped as fast as it goes). The peak includes the solver's search.
void BM_PlaySixBySixLevel(benchmark::State& state) { MeasureSixBySixLevel(state, {"--autoplay", "1"}); }
// The game scene opened at the 6 x 6 level and left for three game seconds: a player's board without
// the solver.
void BM_OpenSixBySixLevel(benchmark::State& state) {
    MeasureSixBySixLevel(state, {"--scene", "3", "--seconds", "3"});
}

BENCHMARK(BM_StartupHeadlessOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StartupCheckScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlaySixBySixLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenSixBySixLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
