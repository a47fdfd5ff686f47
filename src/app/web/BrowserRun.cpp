// The browser's start: the run lives on the heap, its frames come from the page, its end tells the page.
#include "app/web/BrowserRun.h"

#include "app/GameApp.h"
#include "engine/backend/web/BrowserBackend.h"
#include "engine/backend/web/BrowserStorage.h"

#include <emscripten.h>

#include <iostream>
#include <memory>

namespace app {
namespace {

void TellPageTheEnd(int exitCode) {
    std::cout.flush();
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, exitCode);
}

}  // namespace

int RunInBrowser(AppOptions options) {
    // Every settings commit reaches IndexedDB, so a closed tab loses nothing.
    engine::BrowserStorage::SyncAfterEveryCommit();
    auto game = std::make_unique<GameApp>(std::move(options));
    if (auto exitCode = game->Start()) {
        TellPageTheEnd(*exitCode);
        return *exitCode;
    }
    auto* backend = dynamic_cast<engine::BrowserBackend*>(&game->backend());
    if (backend == nullptr) {
        // A headless run in the page (tests): nothing is drawn, so it runs straight through.
        game->backend().Run(game->Limits());
        const int exitCode = game->Finish();
        TellPageTheEnd(exitCode);
        return exitCode;
    }
    GameApp* running = game.release();
    backend->Start(running->Limits(), [running](int64_t) {
        const int exitCode = running->Finish();
        delete running;
        engine::BrowserStorage::SyncNow();
        TellPageTheEnd(exitCode);
    });
    return 0;
}

}  // namespace app
