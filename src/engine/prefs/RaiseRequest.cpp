// The raise request between two starts of the game: a Unix socket in the data folder.
#include "engine/prefs/RaiseRequest.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// The socket's address. A data folder's path may be longer than a socket address holds; the folder's
// descriptor under /proc names the same place in a few bytes.
bool Address(const std::filesystem::path& dir, int dirFd, sockaddr_un& a) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    std::string path = (dir / RaiseListener::kSocketName).string();
    if (path.size() >= sizeof a.sun_path) path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + RaiseListener::kSocketName;
    if (path.size() >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<RaiseListener> RaiseListener::Start(const std::filesystem::path& dataDir, std::function<void()> onRaise,
                                                    std::string& problem) {
    const int dirFd = open(dataDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        problem = Reason("cannot open the data folder");
        return nullptr;
    }
    auto fail = [&](std::string why, int fd = -1) -> std::unique_ptr<RaiseListener> {
        problem = std::move(why);
        if (fd >= 0) close(fd);
        close(dirFd);
        return nullptr;
    };
    // Whoever holds the folder's lock owns the name: a socket left by a killed run is ours to replace,
    // anything else by that name is not the game's and stays.
    struct stat st {};
    if (fstatat(dirFd, kSocketName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISSOCK(st.st_mode)) return fail(std::string(kSocketName) + " in the data folder is not a socket");
        unlinkat(dirFd, kSocketName, 0);
    }
    sockaddr_un address{};
    if (!Address(dataDir, dirFd, address)) return fail("the data folder's path is too long for a socket");
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(Reason("no socket"));
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return fail(Reason("cannot bind"), fd);
    // Only the owner may connect; the peer check below holds even where the mode is not kept.
    [[maybe_unused]] const int modeSet = fchmodat(dirFd, kSocketName, S_IRUSR | S_IWUSR, 0);
    if (listen(fd, 4) != 0) {
        unlinkat(dirFd, kSocketName, 0);
        return fail(Reason("cannot listen"), fd);
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        unlinkat(dirFd, kSocketName, 0);
        return fail(Reason("no pipe"), fd);
    }
    return std::unique_ptr<RaiseListener>(new RaiseListener(fd, dirFd, wake[0], wake[1], std::move(onRaise)));
}

RaiseListener::RaiseListener(int listenFd, int dirFd, int wakeRead, int wakeWrite, std::function<void()> onRaise)
    : listenFd_(listenFd), dirFd_(dirFd), wakeRead_(wakeRead), wakeWrite_(wakeWrite), onRaise_(std::move(onRaise)) {
    thread_ = std::thread([this] { Serve(); });
}

RaiseListener::~RaiseListener() {
    const char stop = 0;
    while (write(wakeWrite_, &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    unlinkat(dirFd_, kSocketName, 0);
    for (int fd : {listenFd_, dirFd_, wakeRead_, wakeWrite_}) close(fd);
}

void RaiseListener::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        close(connection);
    }
}

void RaiseListener::Answer(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) return;
    // A peer that connects and says nothing holds up the next one for a moment at most.
    const timeval patience{0, 200000};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // The whole message, up to the sender's end: exactly the request, nothing before or after it.
    char buffer[16];
    size_t have = 0;
    for (;;) {
        const ssize_t n = read(connection, buffer + have, sizeof buffer - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (n == 0) break;
        have += static_cast<size_t>(n);
        if (have == sizeof buffer) return;
    }
    if (std::string_view(buffer, have) == kRequest && onRaise_) onRaise_();
}

bool SendRaiseRequest(const std::filesystem::path& dataDir, std::string& problem) {
    const int dirFd = open(dataDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        problem = Reason("cannot open the data folder");
        return false;
    }
    sockaddr_un address{};
    bool sent = false;
    if (!Address(dataDir, dirFd, address)) {
        problem = "the data folder's path is too long for a socket";
    } else if (const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); fd < 0) {
        problem = Reason("no socket");
    } else {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            problem = Reason("nobody answers");
        } else {
            const std::string_view request = RaiseListener::kRequest;
            sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()) &&
                   shutdown(fd, SHUT_WR) == 0;
            if (!sent) problem = Reason("cannot send");
        }
        close(fd);
    }
    close(dirFd);
    return sent;
}

}  // namespace engine
