// Where a program finds the shipped assets: the folder it was told, an installed folder, or the checkout's.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The places a process may take its assets from, in the order they are tried.
struct AssetSearch {
    std::optional<std::filesystem::path> explicitDir;     // --assets DIR
    std::optional<std::filesystem::path> environmentDir;  // $GLIDE_MARBLE_ASSETS
    std::filesystem::path executable;                     // the running program's file
    // The build tree this program was built in and its checkout's assets. The checkout's folder serves only
    // programs still inside that build tree: an installed copy built on the same machine must use its own.
    std::filesystem::path buildDir;
    std::filesystem::path sourceAssets;

    // This process: the executable from /proc/self/exe, the variable from the environment, and the build's
    // folders compiled into it.
    static AssetSearch ForThisProcess(const std::optional<std::filesystem::path>& explicitDir);
};

struct AssetLocation {
    std::optional<std::filesystem::path> dir;  // set when a complete asset folder was found
    // Without a folder: one line that names every place tried and what was wrong with it.
    std::string error;

    // An explicitly named folder (option or variable) is used or fails on its own: quietly falling back to
    // another copy of the assets would hide a mistyped path.
    static AssetLocation Find(const AssetSearch& search);

    // The first thing a complete asset folder has and `dir` lacks ("levels/", "game_settings.json"), or
    // empty when nothing is missing.
    static std::string MissingPart(const std::filesystem::path& dir);
    // <executable's folder>/../share/glide-marble/assets.
    static std::filesystem::path InstalledDir(const std::filesystem::path& executable);
};

// The environment variable that names the asset folder.
inline constexpr const char* kAssetsEnvironmentVariable = "GLIDE_MARBLE_ASSETS";

}  // namespace engine
