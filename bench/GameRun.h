// Runs the built game once as a child process, its output thrown away, for the whole-process benchmarks.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline const std::string kGame = std::string(GM_BINARY_DIR) + "/glide-marble";

inline int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One run's figures; -1 where the run failed or the figure was not seen.
struct GameRun {
    long peakKb = -1;          // the child's peak resident memory
    double firstFrameMs = -1;  // from just before the start to its first frame drawn
    double exitMs = -1;        // from just before the start to its exit
};

// Runs the game with `args`. With `traced`, the child writes its start-up steps to stderr (see
// engine/platform/StartTrace.h) timed from the moment just before fork, and the first frame's time is read
// from them. The run fails unless the child exits with 0.
inline GameRun RunGame(const std::vector<std::string>& args, bool traced) {
    std::vector<char*> argv{const_cast<char*>(kGame.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int errPipe[2] = {-1, -1};
    if (traced && pipe2(errPipe, O_CLOEXEC) != 0) return {};
    const std::string origin = std::to_string(MonotonicNs());
    const int64_t startNs = std::stoll(origin);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(traced ? errPipe[1] : null, STDERR_FILENO);
        if (traced) setenv("GLIDE_MARBLE_START_TRACE", origin.c_str(), 1);
        execv(kGame.c_str(), argv.data());
        _exit(127);
    }
    std::string trace;
    if (traced) {
        close(errPipe[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) != 0;)
            if (n > 0) trace.append(buffer, static_cast<size_t>(n));
            else if (errno != EINTR) break;
        close(errPipe[0]);
    }
    int status = 0;
    // wait4 gives this child's own figures; getrusage(RUSAGE_CHILDREN) would give the largest child of
    // the whole benchmark run, mixing the benchmarks.
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    GameRun run;
    run.exitMs = static_cast<double>(MonotonicNs() - startNs) / 1e6;
    run.peakKb = usage.ru_maxrss;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kFirstFrame = " ms first frame";
        if (line.rfind("start-trace ", 0) == 0 && line.ends_with(kFirstFrame))
            run.firstFrameMs = std::strtod(line.c_str() + 12, nullptr);
    }
    return run;
}

// The child's peak resident memory in kilobytes, or -1 when it could not run or did not exit with 0.
inline long RunGamePeakKb(const std::vector<std::string>& args) { return RunGame(args, false).peakKb; }

}  // namespace bench
