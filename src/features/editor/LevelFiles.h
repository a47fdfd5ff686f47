// Where the level editor writes a record, and the crash-safe write itself.
#pragma once

#include "rules/Level.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The folders that decide a record's file. The rule:
//   1. From a source checkout the record goes into the shipped tree, <source>/assets/levels, so that it
//      is committed with the game. A source checkout is a sourceDir that holds an assets/levels folder
//      the process may write to, and whose assets folder is the one the game reads (assetDir).
//   2. Otherwise (an installed game, a read-only checkout) it goes into the user level folder
//      <data dir>/levels, which the asset loader reads before the shipped tree.
//   3. With neither, nothing is written.
struct LevelFolders {
    std::filesystem::path sourceDir;     // the build's source checkout (GM_SOURCE_DIR); may be empty
    std::filesystem::path assetDir;      // the assets folder the loader serves
    std::filesystem::path userLevelDir;  // <data dir>/levels; empty without a data directory

    // From the running engine's asset loader and the build's source folder.
    static LevelFolders FromEngine();

    // The levels folder a record is written into, or nullopt when there is none.
    std::optional<std::filesystem::path> SaveRoot() const;
    bool IsSourceCheckout() const;
};

class LevelFiles {
public:
    // "Classic/World_0/Level_3.json" below a levels folder.
    static std::filesystem::path RelativeFile(Level::LevelMode mode, int world, int level);

    // Writes the record's text into a temporary file in the target's folder, flushes it to the disk
    // and renames it over the target, then flushes the folder, so a crash leaves either the old record
    // or the new one, never a part. Creates missing folders. Returns false with the reason in *error.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view text, std::string* error);
};
