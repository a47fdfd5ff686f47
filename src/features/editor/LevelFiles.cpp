// Save folder rule and the write through a temporary file, fsync and rename.
#include "features/editor/LevelFiles.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef GM_SOURCE_DIR
#define GM_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

// Compares what the paths lead to, not their spelling, so links match. An error, such as a missing
// folder, counts as a different place.
bool SamePlace(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

std::string Errno(const char* what) { return fmt::format("{}: {}", what, std::strerror(errno)); }

// Opens a folder and flushes its entries, so a rename inside it survives a power cut.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // A failure here is not reported: the record is already in place, and WriteAtomically still
    // returns true.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

LevelFolders LevelFolders::FromEngine() {
    LevelFolders f;
    f.sourceDir = GM_SOURCE_DIR;
    // Without a running engine both loader folders stay empty, SaveRoot gives nullopt and there is
    // nowhere to write.
    if (engine::Engine::Current() != nullptr) {
        const engine::AssetLoader& loader = engine::Resources::Get();
        f.assetDir = loader.assetDirectory();
        f.userLevelDir = loader.userLevelDirectory();
    }
    return f;
}

bool LevelFolders::IsSourceCheckout() const {
    // An empty path would turn the checks below into ones relative to the working directory.
    if (sourceDir.empty()) return false;
    const fs::path levels = sourceDir / "assets" / "levels";
    std::error_code ec;
    if (!fs::is_directory(levels, ec)) return false;
    if (::access(levels.c_str(), W_OK) != 0) return false;
    return SamePlace(sourceDir / "assets", assetDir);
}

std::optional<fs::path> LevelFolders::SaveRoot() const {
    if (IsSourceCheckout()) return sourceDir / "assets" / "levels";
    if (!userLevelDir.empty()) return userLevelDir;
    return std::nullopt;
}

fs::path LevelFiles::RelativeFile(Level::LevelMode mode, int world, int level) {
    return fs::path(std::string(Level::ModeName(mode))) / fmt::format("World_{}", world) /
           fmt::format("Level_{}.json", level);
}

bool LevelFiles::WriteAtomically(const fs::path& file, std::string_view text, std::string* error) {
    auto fail = [error](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    // A bare file name has no parent, so "." stands in for the temporary file and the folder
    // flush.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail(fmt::format("cannot make folder {}: {}", dir.string(), ec.message()));

    // Not ending in .json, so the loader never mistakes a leftover for a record.
    std::string pattern = (dir / (file.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp writes the final name into pattern, so temp is copied from it afterwards. It creates
    // the file for its owner alone, hence the fchmod below.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail(Errno("cannot make a temporary file"));
    const fs::path temp = pattern;
    // Callers build the reason first, so errno is read before close and remove can change it.
    auto abandon = [&](std::string why) {
        ::close(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(std::move(why));
    };
    ::fchmod(fd, 0644);
    const char* data = text.data();
    size_t left = text.size();
    // write may take less than asked: if 4096 of 10000 bytes go out, data moves on by 4096 and
    // 5904 are left.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(Errno("cannot write the temporary file"));
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // Must come before the rename, or a crash could leave the record's name on contents that never
    // reached the disk.
    if (::fsync(fd) != 0) return abandon(Errno("cannot flush the temporary file"));
    // Does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(Errno("cannot close the temporary file"));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // Taken before the removal, which can change errno.
        const std::string why = Errno("cannot replace the record");
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(why);
    }
    SyncFolder(dir);
    return true;
}
