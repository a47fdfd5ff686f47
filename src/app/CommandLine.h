// The game's command line: the options of one run, parsed with CLI11.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop once the game clock reaches this
    int scene = 0;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> screenshot;  // written after the last frame
    std::optional<std::filesystem::path> font;
    int width = 1080;  // headless output size
    int height = 1920;
    std::optional<int> autoplay;      // play this many levels with the solver's moves, then stop
    std::optional<std::string> mode;  // with autoplay: a name of the modes table
    std::optional<std::string> channel;            // ad channel, replacing the ad settings record's
    std::string adHost = "none";                   // ad host: none, simulated or jni
    std::optional<std::filesystem::path> adLog;    // one line per ad host call and report
    std::optional<double> adFailShare;             // share of simulated ad shows that fail
    std::optional<std::filesystem::path> jniClassPath;  // with the jni ad host: the Java host's classes
    std::optional<std::filesystem::path> assets;        // the shipped assets folder, before any other place
    std::optional<int> keyplay;  // play this many levels with the solver's moves typed on the keyboard
    std::optional<std::string> language;  // zh or en, before the stored setting and the environment
    std::vector<ScriptStep> script;  // --press, --tap and --probe, for end-to-end checks
    std::optional<std::string> code;  // a level code to play at start (checked, normalised)
};


// Exit code for a command line that cannot be run (unknown option, bad value).
constexpr int kUsageError = 2;
// Exit code when another copy of the game runs on the same data folder.
constexpr int kDataDirectoryInUse = 3;

// Fills `options` from the command line. Returns an exit code when the program should stop right away:
// 0 after --help or --version (printed to `out`), kUsageError after a bad command line (one line on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                    std::ostream& err);

}  // namespace app
