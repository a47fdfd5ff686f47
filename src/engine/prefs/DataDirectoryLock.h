// One game per data folder: an exclusive lock on a file in the data directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Held for the life of the object with flock(2), so the system releases it when the process ends in
// any way; a killed game never blocks the next start. Two copies on one folder would overwrite each
// other's gems and progress.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "glide-marble.lock";

    enum class Result { Locked, InUse, Unavailable };

    // Creates the directory when missing and tries the lock without waiting. Unavailable (with the
    // reason in `problem`) when the lock file cannot be made, e.g. in a read-only folder where no copy
    // can save anything anyway.
    static std::unique_ptr<DataDirectoryLock> TryAcquire(const std::filesystem::path& dir, Result& result,
                                                         std::string& problem);

    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
