// What a quit leaves in a data folder: the leave time in the settings and the schedule of return
// notifications beside them.
#pragma once

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace e2e {

// The stored "out_game_time", read straight from the settings file; nullopt when it is not there.
inline std::optional<std::string> StoredLeaveTime(const std::string& dataDir) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2((dataDir + "/settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'out_game_time'", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW && sqlite3_column_type(q, 0) == SQLITE_TEXT)
            value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

// How many notifications the schedule file holds; -1 when there is no readable schedule.
inline int ScheduledNotifications(const std::string& dataDir) {
    const std::string file = dataDir + "/scheduled_notifications.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return -1;
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    const auto doc = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    return doc.is_array() ? static_cast<int>(doc.size()) : -1;
}

}  // namespace e2e
