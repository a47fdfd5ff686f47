// The game's run in a browser page: started from main, ended from an animation frame.
#pragma once

#include "app/CommandLine.h"

namespace app {

// Starts the run and returns at once (main returns, the page keeps the runtime); the game goes on one
// animation frame at a time. At its end the page's Module.onGameEnd(exitCode) is called.
int RunInBrowser(AppOptions options);

}  // namespace app
