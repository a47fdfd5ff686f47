// The settings file as a process killed right after a save leaves it, looked at after every save.
#pragma once

#include "engine/prefs/SettingsStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace savepoints {

using Value = std::variant<std::int64_t, std::string>;
using Snapshot = std::map<std::string, Value, std::less<>>;

// Every row of the prefs table, read through a connection of its own, as the next run would read it.
inline Snapshot ReadFile(const std::filesystem::path& file) {
    Snapshot rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                if (sqlite3_column_type(s, 1) == SQLITE_INTEGER)
                    rows.emplace(key, sqlite3_column_int64(s, 1));
                else if (const auto* t = sqlite3_column_text(s, 1))
                    rows.emplace(key, std::string(reinterpret_cast<const char*>(t)));
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

inline std::int64_t IntOr(const Snapshot& rows, const std::string& key, std::int64_t fallback) {
    auto it = rows.find(key);
    if (it == rows.end()) return fallback;
    const auto* v = std::get_if<std::int64_t>(&it->second);
    return v != nullptr ? *v : fallback;
}

// While alive, runs `check` on the file after every completed save: a kill can only leave the file as
// it was at one of these moments (a kill inside a save leaves the one before), so checking each of
// them is checking a kill at every save point.
class EverySavePoint {
public:
    explicit EverySavePoint(std::function<void(const Snapshot&)> check) {
        engine::SettingsStore::commitObserver = [this, check = std::move(check)](const std::filesystem::path& file) {
            ++saves;
            check(ReadFile(file));
        };
    }
    ~EverySavePoint() { engine::SettingsStore::commitObserver = nullptr; }
    EverySavePoint(const EverySavePoint&) = delete;
    EverySavePoint& operator=(const EverySavePoint&) = delete;

    int saves = 0;
};

}  // namespace savepoints
