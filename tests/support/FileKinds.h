// The things that can stand where a reader expects a file, for the tests of every reader that opens one.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

enum class FileKind {
    Directory,
    Fifo,             // with no writer: opening it for reading the ordinary way waits for ever
    LinkToDirectory,
    DanglingLink,     // reads as no file at all
    LinkLoop,
    Unreadable,       // a file without read permission: root reads it anyway, so read it as "nobody" there
    ReadError,        // a link to a regular file whose first byte no process can read (/proc/self/mem)
};

inline const char* Name(FileKind kind) {
    switch (kind) {
        case FileKind::Directory: return "Directory";
        case FileKind::Fifo: return "Fifo";
        case FileKind::LinkToDirectory: return "LinkToDirectory";
        case FileKind::DanglingLink: return "DanglingLink";
        case FileKind::LinkLoop: return "LinkLoop";
        case FileKind::Unreadable: return "Unreadable";
        case FileKind::ReadError: return "ReadError";
    }
    return "?";
}

inline const std::vector<FileKind>& AllFileKinds() {
    static const std::vector<FileKind> kinds = {FileKind::Directory,  FileKind::Fifo,       FileKind::LinkToDirectory,
                                                FileKind::DanglingLink, FileKind::LinkLoop, FileKind::Unreadable,
                                                FileKind::ReadError};
    return kinds;
}

// Puts a thing of `kind` at `path`, replacing what is there (its folder is made). Returns an empty
// text, or why this machine cannot make it (the test then skips the case).
inline std::string MakeFileKind(FileKind kind, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path.parent_path(), ec);
    switch (kind) {
        case FileKind::Directory: fs::create_directory(path, ec); break;
        case FileKind::Fifo:
            if (mkfifo(path.c_str(), 0644) != 0) return "mkfifo failed";
            break;
        case FileKind::LinkToDirectory: {
            const fs::path target = path.string() + ".target-dir";
            fs::create_directories(target, ec);
            fs::create_symlink(target, path, ec);
            break;
        }
        case FileKind::DanglingLink: fs::create_symlink(path.string() + ".nothing", path, ec); break;
        case FileKind::LinkLoop: fs::create_symlink(path.filename(), path, ec); break;
        case FileKind::Unreadable:
            std::ofstream(path) << "{}";
            fs::permissions(path, fs::perms::none, ec);
            break;
        case FileKind::ReadError: fs::create_symlink("/proc/self/mem", path, ec); break;
    }
    return ec ? "cannot make it: " + ec.message() : std::string();
}

// Whether only a reader that is not root sees the thing as it is meant (see childprocess::Run).
inline bool NeedsUnprivilegedReader(FileKind kind) { return kind == FileKind::Unreadable && geteuid() == 0; }

// Whether a thing of `kind` is one the readers leave where it is, since it is not a file of theirs.
inline bool IsNotAFile(FileKind kind) {
    return kind == FileKind::Directory || kind == FileKind::Fifo || kind == FileKind::LinkToDirectory;
}

}  // namespace testsupport
