// Entry point of the game: the command line, then one run of the game.
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <iostream>

int main(int argc, char** argv) {
    app::AppOptions options;
    if (auto exitCode = app::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exitCode;
    return app::GameApp(std::move(options)).Run();
}
