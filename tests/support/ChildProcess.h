// Runs a piece of a test in a child process: to kill it at a chosen point, or to drop root's right to
// write anywhere, without ending the test run itself.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace childprocess {

// What became of the child.
struct Ending {
    bool exited = false;
    int code = 0;    // its exit status when it exited
    int signal = 0;  // the signal that ended it otherwise
};

// Runs `body` in a child; with `unprivileged` as "nobody" when the tests run as root (permissions only
// bind a process that is not root). Exit status 100: the child could not drop root; 101: the body
// threw (caught here, or the child would go on running the rest of the tests).
inline Ending Run(const std::function<int()>& body, bool unprivileged = false) {
    const pid_t child = fork();
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        try {
            _exit(body());
        } catch (...) {
            _exit(101);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    Ending e;
    e.exited = WIFEXITED(status);
    if (e.exited) e.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
    return e;
}

// The child's exit status, or 200 when it did not exit by itself.
inline int ExitStatus(const std::function<int()>& body, bool unprivileged = false) {
    const Ending e = Run(body, unprivileged);
    return e.exited ? e.code : 200;
}

}  // namespace childprocess
