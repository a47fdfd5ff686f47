// Reading and writing level records in their JSON form, with errors that name the faulty field.
#pragma once

#include "rules/Level.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A record that cannot be read as a level; the message names the field, e.g.
// "maps[3].paths[1]: unknown path \"Upp\" (expected Up, Down, Left or Right)".
class LevelFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Record form:
//   {"mode": "Classic", "size": 4, "targetMove": 7,
//    "maps": [{"type": "Normal", "paths": ["Up", "Down"], "hasStar": false}, ...],
//    "hintPath": [[0, 0], [1, 0], ...]}
// Missing fields take the record's defaults (Classic, size 4, target 0, no hint); a field of the
// wrong kind or with an unknown name is an error, never a silent default. A record is also refused
// unless it describes a board the ball can run on: maps holds size² cells, exactly one of them the
// start and one the goal (each with a path), no cell lists a side twice, and the hint path has at
// most cells² points.
class LevelJson {
public:
    // Boards larger than this are refused on load: no screen shows them and the solver's packed
    // states are sized for far less.
    static constexpr int MAX_SIZE = 16;
    // The largest record file read; the largest board with the longest hint it may have is far smaller.
    static constexpr std::uintmax_t MAX_RECORD_BYTES = 16u << 20;

    static Level FromJson(const nlohmann::json& record);
    static Level Parse(std::string_view text);
    // Errors are prefixed with the file's path.
    static Level Load(const std::filesystem::path& file);
    // The same, for callers that go on without the level: nullopt and the reason in *error.
    static std::optional<Level> TryLoad(const std::filesystem::path& file, std::string* error = nullptr);

    static nlohmann::ordered_json ToJson(const Level& level);
    // The text as written to disk: one cell per line, so that a change to a level reads as a small diff.
    static std::string Format(const Level& level);
    // Writes through a temporary file and a rename, so a failed write leaves the old record whole.
    // Throws std::runtime_error when the file cannot be written.
    static void Save(const std::filesystem::path& file, const Level& level);
};
