// Start-up and shutdown of one run of the game: settings, engine, backend, first scene, screenshot.
#pragma once

#include "app/CommandLine.h"

namespace app {

class GameApp {
public:
    explicit GameApp(AppOptions options) : options_(std::move(options)) {}
    // Runs the game to its end; the process exit code (0 ok, 1 failure, kUsageError bad scene).
    int Run();

private:
    AppOptions options_;
};

}  // namespace app
