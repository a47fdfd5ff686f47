// The data folder's lock file, held with flock.
#include "engine/prefs/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::TryAcquire(const std::filesystem::path& dir, Result& result,
                                                                 std::string& problem) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / kFileName;
    // O_CLOEXEC: a child (a browser opened for "more games") must not keep the folder locked.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access: a read-only folder that has the lock file is still guarded.
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open '" + file.string() + "': " + std::strerror(errno);
        result = Result::Unavailable;
        return nullptr;
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            result = Result::InUse;
            return nullptr;
        }
        problem = "cannot lock '" + file.string() + "': " + std::strerror(error);
        result = Result::Unavailable;
        return nullptr;
    }
    result = Result::Locked;
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() { close(fd_); }

}  // namespace engine
