// The data folder in the browser: a folder of the page's file system kept in IndexedDB.
#pragma once

namespace engine {

// The page mounts the data folder on IndexedDB and loads it before main; these write it back. Writing
// back copies only what changed, and one write-back at a time runs (the page queues the next).
class BrowserStorage {
public:
    // After every completed settings commit.
    static void SyncAfterEveryCommit();
    // Now (the run's end); the page also writes back on pagehide and when the tab is hidden.
    static void SyncNow();
};

}  // namespace engine
