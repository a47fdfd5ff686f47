// Finding a shipped (or editor-saved) level record by mode, world and level index.
#pragma once

#include "engine/assets/Resources.h"
#include "rules/Level.h"

#include <optional>
#include <string>
#include <string_view>

class LevelLookup {
public:
    // The record's resource path: mode + "/World_" + world + "/Level_" + level.
    static std::string ResourcePath(std::string_view mode, int world, int level);
    // The level, or nullopt after one log line naming the record and the reason (unknown mode,
    // indexes out of range, no such record, or a record that cannot be read).
    static std::optional<Level> GetLevel(std::string_view mode, int world, int level);
    // What the asset loader may read from the player's level folder: level records and nothing else.
    static engine::UserRecordRule UserRecords();
};
