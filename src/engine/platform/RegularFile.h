// Opening and reading a file that may turn out to be something else: a directory, a FIFO, a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Why a file could not be read, as much as its readers need to know.
struct FileProblem {
    enum class Kind {
        Missing,     // nothing there (or a link to nothing)
        NotAFile,    // a directory, a FIFO, a socket or a device (after following links)
        Unreadable,  // there, but not to be read: no permission, a loop of links, an I/O error
        TooLarge,    // a regular file larger than its reader accepts
    };
    Kind kind = Kind::Missing;
    // What is wrong, said of the file: "does not exist", "is a directory", "is a FIFO",
    // "cannot be opened (Permission denied)", "is 20000000 bytes, more than 4194304".
    std::string reason;
};

// Opens `file` for reading when it is (after links) a regular file, and only then. A FIFO in its place
// is opened without waiting for a writer and refused, so no reader ever blocks on one. Returns the
// descriptor, to be closed by the caller, or nullopt with `problem` set.
std::optional<int> OpenRegularFile(const std::filesystem::path& file, FileProblem& problem);

// The whole of a regular file of at most `maxBytes`, or nullopt with `problem` set. Never throws for
// what is on disk.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                           FileProblem& problem);

// The same, as bytes.
std::optional<std::vector<unsigned char>> ReadRegularFileBytes(const std::filesystem::path& file,
                                                               std::uintmax_t maxBytes, FileProblem& problem);

// The first `bytes` bytes of a regular file (fewer when it is shorter), for a look at its header.
std::optional<std::string> ReadRegularFileStart(const std::filesystem::path& file, size_t bytes, FileProblem& problem);

// Whether `file` is a regular file that can be opened for reading (the test OpenRegularFile makes).
bool IsReadableRegularFile(const std::filesystem::path& file, FileProblem& problem);

}  // namespace engine
