// Start-up and shutdown of one run of the game: settings, engine, backend, first scene, screenshot.
#pragma once

#include "app/CommandLine.h"

namespace app {

// Exit code when no usable asset folder was found (the same as a command line that cannot be run).
constexpr int kMissingAssets = kUsageError;

class GameApp {
public:
    explicit GameApp(AppOptions options) : options_(std::move(options)) {}
    // Runs the game to its end; the process exit code (0 ok, 1 failure, kUsageError bad scene, kMissingAssets).
    int Run();

private:
    AppOptions options_;
};

}  // namespace app
