// Start-up and shutdown of one run of the game: settings, engine, backend, first scene, screenshot.
#pragma once

#include "app/CommandLine.h"
#include "engine/backend/Backend.h"
#include "engine/prefs/DataDirectoryLock.h"

#include <memory>
#include <optional>

namespace app {

// Exit code when no usable asset folder was found (the same as a command line that cannot be run).
constexpr int kMissingAssets = kUsageError;

class Autoplay;
class InputScript;
class KeyPlay;

// Everything a run holds lives here, not on Run's stack: in the browser, Start returns to the page and
// the backend's frames go on from its animation-frame callback until Finish.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Runs the game to its end; the process exit code (0 ok, 1 failure, kUsageError bad scene, kMissingAssets).
    int Run();

    // Run in two halves. Start sets everything up to the first frame; an exit code when the run cannot
    // go on (everything it opened is closed again). Finish ends a started run after the backend's loop
    // (the screenshot, the quit notices) and returns the exit code.
    std::optional<int> Start();
    int Finish();
    engine::Backend& backend() { return *backend_; }
    engine::RunLimits Limits() const;

private:
    void Close();

    AppOptions options_;
    std::unique_ptr<engine::DataDirectoryLock> dataLock_;
    bool prefsOpen_ = false;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Backend> backend_;
    Autoplay* autoplay_ = nullptr;
    InputScript* script_ = nullptr;
    KeyPlay* keyplay_ = nullptr;
};

}  // namespace app
