// Start-up cost of the whole game process: `glide-marble --headless --frames 1`, from exec to exit.
// Goals: under 100 ms wall time and under 60 MB peak resident memory (Release build).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kGame = std::string(GM_BINARY_DIR) + "/glide-marble";

// Runs one start-up and returns the child's peak resident memory in kilobytes (-1 on failure).
// `scene` empty: the game's own first scene.
long RunOnce(const std::string& dataDir, const char* scene) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (scene != nullptr)
            execl(kGame.c_str(), kGame.c_str(), "--headless", "--frames", "1", "--data-dir", dataDir.c_str(), "--scene",
                  scene, static_cast<char*>(nullptr));
        else
            execl(kGame.c_str(), kGame.c_str(), "--headless", "--frames", "1", "--data-dir", dataDir.c_str(),
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // wait4 gives this child's own figures; getrusage(RUSAGE_CHILDREN) would give the largest child of
    // the whole benchmark run, mixing the two benchmarks below.
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void MeasureStartup(benchmark::State& state, const char* scene) {
    char pattern[] = "/tmp/gm_bench_startup_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string dataDir = pattern;
    long peakKb = 0;
    for (auto _ : state) {
        const long kb = RunOnce(dataDir, scene);
        if (kb < 0) {
            state.SkipWithError("glide-marble --headless --frames 1 failed");
            break;
        }
        peakKb = std::max(peakKb, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// The game as it starts: the home scene with its pictures.
void BM_StartupHeadlessOneFrame(benchmark::State& state) { MeasureStartup(state, nullptr); }
// The engine check scene (index 9): the engine's own share of the start-up, with little content.
void BM_StartupCheckScene(benchmark::State& state) { MeasureStartup(state, "9"); }

BENCHMARK(BM_StartupHeadlessOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StartupCheckScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
