// The static facade over the process's settings store, the way game code reaches stored settings.
#pragma once

#include "engine/prefs/SettingsStore.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// One store for the whole run; it survives scene loads. Until Open is called the facade uses a store
// in memory (tests need nothing more); its first Save then warns once that nothing reaches a file.
class PlayerPrefs {
public:
    // Opens dir/settings.db (see SettingsStore::Open), saving and replacing any store already open.
    static void Open(const std::filesystem::path& dir);
    // Replaces the store with an empty one in memory, without a warning on Save (tests and tools).
    static void UseInMemory();
    // Saves and closes; later calls run on a fresh store in memory.
    static void Close();

    // A run that must leave the player's settings as they were (the level editor's test play): from
    // BeginScratch every read sees a copy of the values stored so far, and every write and save stays
    // in that copy, in memory. The store it stands in for is set aside untouched (nothing saved to its
    // file, nothing changed), and EndScratch puts it back with the copy and its changes dropped. Open,
    // UseInMemory and Close end a scratch copy first. Not nested: a second BeginScratch keeps the copy.
    static void BeginScratch();
    static void EndScratch();
    static bool InScratch();

    static SettingsStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // Flushes every change to disk in one transaction; false (and a log line) when that failed. Inside
    // a save point it only marks the save as wanted and returns true.
    static bool Save();

    // A payment and what it buys reach the disk together: while one is alive, Save waits, and when
    // the outermost one ends every change made meanwhile is flushed in one transaction (also when
    // nobody asked for a save inside). Save points nest.
    class SavePoint {
    public:
        SavePoint();
        ~SavePoint();
        SavePoint(const SavePoint&) = delete;
        SavePoint& operator=(const SavePoint&) = delete;
    };
    static bool InSavePoint();
};

}  // namespace engine
