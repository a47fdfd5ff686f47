// Writing the data folder back to IndexedDB through the page's glideMarbleSync.
#include "engine/backend/web/BrowserStorage.h"

#include "engine/prefs/SettingsStore.h"

#include <emscripten.h>

namespace engine {

void BrowserStorage::SyncAfterEveryCommit() {
    SettingsStore::commitObserver = [](const std::filesystem::path&) { SyncNow(); };
}

void BrowserStorage::SyncNow() {
    EM_ASM({ if (Module.glideMarbleSync) Module.glideMarbleSync(); });
}

}  // namespace engine
