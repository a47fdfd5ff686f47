// Runs the game binary as a child process and collects its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally (signal, timeout)
    std::string out;
    std::string err;
    bool timedOut = false;
    bool stopped = false;  // killed on seeing stopAt
};

// Runs `argv` (argv[0] is looked up on PATH when it has no '/') and waits up to `timeoutSeconds`. With
// `stopAt`, the process is killed (SIGKILL, so no quit save runs) as soon as its output holds that text.
ProcessResult RunProcess(const std::vector<std::string>& argv, double timeoutSeconds = 60, const std::string& stopAt = {});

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
