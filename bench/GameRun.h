// Runs the built game once as a child process, its output thrown away, for the whole-process benchmarks.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bench {

inline const std::string kGame = std::string(GM_BINARY_DIR) + "/glide-marble";

// The child's peak resident memory in kilobytes, or -1 when it could not run or did not exit with 0.
inline long RunGamePeakKb(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(kGame.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(kGame.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // wait4 gives this child's own figures; getrusage(RUSAGE_CHILDREN) would give the largest child of
    // the whole benchmark run, mixing the benchmarks.
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

}  // namespace bench
