// Runs the game binary as a child process and collects its exit code and output.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally (signal, timeout)
    std::string out;
    std::string err;
    bool timedOut = false;
    long peakMemoryKb = 0;  // the child's largest resident size
};

// Runs `argv` (argv[0] is looked up on PATH when it has no '/') and waits up to `timeoutSeconds`.
ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds = 60);

// The same, calling `onOutput` with the standard output so far and the child's id each time more of it
// arrives, until it returns true (it may send the process a signal, say once it is ready).
ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds,
                         const std::function<bool(const std::string& out, pid_t child)>& onOutput);

// Non-empty lines of a text.
std::vector<std::string> Lines(const std::string& text);

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

bool OnPath(const std::string& program);

}  // namespace e2e
