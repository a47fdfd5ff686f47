// Reading files through one door that refuses everything but a regular file, without blocking.
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Finishes a sentence about the file, so each text starts with a verb. The mode comes from an
// already opened descriptor, which has followed links, so a link is described by what it points
// to.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}

// Takes the error number as an argument, so callers hand over errno before their close() can
// change it.
std::string Unread(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

}  // namespace

std::optional<int> OpenRegularFile(const std::filesystem::path& file, FileProblem& problem) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    int fd = -1;
    do {
        fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Copied at once, because building the strings below may overwrite errno.
        const int error = errno;
        // ENOTDIR means a parent in the path is no directory, as in "a.txt/b" where a.txt is a
        // file, so nothing can exist there either.
        const bool missing = error == ENOENT || error == ENOTDIR;
        problem.kind = missing ? FileProblem::Kind::Missing : FileProblem::Kind::Unreadable;
        problem.reason = missing ? std::string("does not exist") : std::string("cannot be opened (") + std::strerror(error) + ")";
        return std::nullopt;
    }
    struct stat st {};
    // Asks the descriptor, not the path: the answer then holds for the very file that was opened,
    // even if the path is replaced meanwhile.
    if (fstat(fd, &st) != 0) {
        problem.kind = FileProblem::Kind::Unreadable;
        problem.reason = Unread(errno);
        close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        problem.kind = FileProblem::Kind::NotAFile;
        problem.reason = KindOf(st.st_mode);
        close(fd);
        return std::nullopt;
    }
    // A regular file never blocks, but the readers handed this descriptor expect ordinary reads.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

namespace {

// Shared by the text and byte readers; Bytes needs resize(), size() and data(). The size from
// fstat only sets the first buffer, and the end is found by a read that returns 0.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::filesystem::path& file, std::uintmax_t maxBytes, FileProblem& problem) {
    const auto fd = OpenRegularFile(file, problem);
    if (!fd) return std::nullopt;
    // Every failure after the open leaves through here, so the descriptor is closed exactly once.
    // The reason is built before the call, hence before close() can touch errno.
    auto fail = [&](FileProblem::Kind kind, std::string reason) -> std::optional<Bytes> {
        problem.kind = kind;
        problem.reason = std::move(reason);
        close(*fd);
        return std::nullopt;
    };
    struct stat st {};
    if (fstat(*fd, &st) != 0) return fail(FileProblem::Kind::Unreadable, Unread(errno));
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return fail(FileProblem::Kind::TooLarge,
                    "is " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes));
    Bytes bytes;
    // One read more than the size, to see the end (or that the file grew, up to the limit).
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        // A full buffer means the file held more than fstat said. With a limit of 100 and a
        // reported size of 40, the buffer goes 41, 82, 101; filling all 101 proves the file too
        // large, while exactly 100 bytes still pass.
        if (used == bytes.size()) {
            if (bytes.size() > maxBytes)
                return fail(FileProblem::Kind::TooLarge, "is more than " + std::to_string(maxBytes) + " bytes");
            bytes.resize(static_cast<size_t>(std::min<std::uintmax_t>(bytes.size() * 2, maxBytes + 1)));
        }
        const ssize_t n = read(*fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileProblem::Kind::Unreadable, Unread(errno));
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    close(*fd);
    // Drops the spare tail, so the result's size is the number of bytes read.
    bytes.resize(used);
    return bytes;
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           FileProblem& problem) {
    return ReadWhole<std::string>(file, maxBytes, problem);
}

std::optional<std::vector<unsigned char>> ReadRegularFileBytes(const std::filesystem::path& file,
                                                               std::uintmax_t maxBytes, FileProblem& problem) {
    return ReadWhole<std::vector<unsigned char>>(file, maxBytes, problem);
}

std::optional<std::string> ReadRegularFileStart(const std::filesystem::path& file, size_t bytes, FileProblem& problem) {
    const auto fd = OpenRegularFile(file, problem);
    if (!fd) return std::nullopt;
    std::string head(bytes, '\0');
    size_t used = 0;
    // One read may return less than asked, so it repeats until the request is met or the file
    // ends. With `bytes` 0 nothing is read, yet the file must still open.
    while (used < bytes) {
        const ssize_t n = read(*fd, head.data() + used, bytes - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem.kind = FileProblem::Kind::Unreadable;
            problem.reason = Unread(errno);
            close(*fd);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    close(*fd);
    head.resize(used);
    return head;
}

// Reads no data, so a later read can still fail. `problem` is written only when the answer is
// false.
bool IsReadableRegularFile(const std::filesystem::path& file, FileProblem& problem) {
    const auto fd = OpenRegularFile(file, problem);
    if (!fd) return false;
    close(*fd);
    return true;
}

}  // namespace engine
