// Entry point of the game: the command line, then one run of the game.
#include "app/CommandLine.h"
#include "app/GameApp.h"
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserRun.h"
#endif

#include <iostream>

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exitCode;
#ifdef __EMSCRIPTEN__
    // The page's frames drive the game from here on; main returns and the runtime stays.
    return app::RunInBrowser(std::move(options));
#else
    return app::GameApp(std::move(options)).Run();
#endif
}
