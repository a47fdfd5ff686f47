// The asset folder search and the completeness check that keeps a half-copied folder from starting a run.
#include "engine/assets/AssetLocation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

#ifndef GM_ASSET_DIR
// Picks the asset folder for a run. ForThisProcess gathers the candidate places, and Find tries
// them in order, accepting a folder only when MissingPart finds nothing lacking. A folder named by
// option or variable settles the matter alone; otherwise the installed folder comes first, then
// the checkout's. The reasons for each rejection are collected into one error line.
#define GM_ASSET_DIR "assets"
#endif
#ifndef GM_BINARY_TREE
#define GM_BINARY_TREE ""
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// What every run reads before its first screen; a trailing '/' marks a folder.
constexpr std::array<std::string_view, 5> kRequired{"levels/", "pictures/manifest.json", "sounds/manifest.json",
                                                    "game_settings.json", "Ad/settings.json"};

// True when file lies under root once links and dots are resolved. Comparing whole path components
// keeps /a/build2 from counting as inside /a/build. Empty paths and resolution errors give false.
bool Below(const fs::path& root, const fs::path& file) {
    if (root.empty() || file.empty()) return false;
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return ri == r.end();
}

}  // namespace

AssetSearch AssetSearch::ForThisProcess(const std::optional<fs::path>& explicitDir) {
    AssetSearch s;
    s.explicitDir = explicitDir;
    if (const char* env = std::getenv(kAssetsEnvironmentVariable); env != nullptr && *env != '\0')
        s.environmentDir = fs::path(env);
    std::error_code ec;
    // On failure the path stays empty, and Find then skips both the installed and the checkout
    // folder.
    s.executable = fs::read_symlink("/proc/self/exe", ec);
    s.buildDir = GM_BINARY_TREE;
    s.sourceAssets = GM_ASSET_DIR;
    return s;
}

std::string AssetLocation::MissingPart(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "no such folder";
    for (std::string_view part : kRequired) {
        const bool folder = part.back() == '/';
        // The slash only marks the kind: "levels/" is looked up as the folder "levels", while the
        // message keeps the slash.
        const fs::path p = dir / std::string(folder ? part.substr(0, part.size() - 1) : part);
        const bool present = folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
        if (!present) return fmt::format("no {}", part);
    }
    return {};
}

fs::path AssetLocation::InstalledDir(const fs::path& executable) {
    // For /opt/game/bin/run this gives /opt/game/share/glide-marble/assets. The ".." is folded as
    // text, without touching the disk.
    return (executable.parent_path() / ".." / "share" / "glide-marble" / "assets").lexically_normal();
}

AssetLocation AssetLocation::Find(const AssetSearch& search) {
    AssetLocation result;
    auto named = [&result](const fs::path& dir, const char* by) {
        if (const std::string missing = MissingPart(dir); !missing.empty()) {
            result.error = fmt::format("the asset folder '{}' given by {} is not usable ({})", dir.string(), by, missing);
        } else {
            result.dir = dir;
        }
        return result;
    };
    // Empty names count as not given, so the search goes on to the next source.
    if (search.explicitDir && !search.explicitDir->empty()) return named(*search.explicitDir, "--assets");
    if (search.environmentDir && !search.environmentDir->empty())
        return named(*search.environmentDir, kAssetsEnvironmentVariable);

    std::string tried;
    // Tests one fallback folder and, on failure, adds it with its reason to the list for the final
    // error.
    auto attempt = [&tried](const fs::path& dir) {
        const std::string missing = MissingPart(dir);
        if (missing.empty()) return true;
        tried += fmt::format("{}'{}' ({})", tried.empty() ? "" : ", ", dir.string(), missing);
        return false;
    };
    if (!search.executable.empty()) {
        const fs::path installed = InstalledDir(search.executable);
        if (attempt(installed)) {
            result.dir = installed;
            return result;
        }
    }
    if (!search.sourceAssets.empty() && Below(search.buildDir, search.executable)) {
        if (attempt(search.sourceAssets)) {
            result.dir = search.sourceAssets;
            return result;
        }
    }
    result.error = fmt::format("no asset folder found; tried {}; name one with --assets DIR or {}",
                               tried.empty() ? std::string("nothing") : tried, kAssetsEnvironmentVariable);
    return result;
}

}  // namespace engine
