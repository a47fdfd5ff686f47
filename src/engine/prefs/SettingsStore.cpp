// The stored settings: an in-memory map with pending changes, saved to SQLite in one transaction.
#include "engine/prefs/SettingsStore.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Owns a prepared statement for the length of one scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// settings.db.damaged-20250314-093012, with a counter when that name is taken.
fs::path MoveAsideName(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-journal", ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

fs::path JournalOf(const fs::path& file) { return file.string() + "-journal"; }

// A prefs table made by something else (other columns, no key constraint) would make every save fail
// or misread values, so it counts as damage; a missing table is simply a new file.
std::optional<std::string> CheckLayout(sqlite3* db) {
    Statement kind(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'");
    if (!kind.ok()) return std::string(sqlite3_errmsg(db));
    int rc = sqlite3_step(kind.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) return std::string(sqlite3_errmsg(db));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 0));
    if (type == nullptr || std::string_view(type) != "table") return std::string("'prefs' is not a table");

    Statement columns(db, "PRAGMA table_info(prefs)");
    if (!columns.ok()) return std::string(sqlite3_errmsg(db));
    bool keyIsPrimary = false, hasValue = false;
    int count = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        ++count;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        const std::string_view n = name != nullptr ? name : "";
        const int pk = sqlite3_column_int(columns.get(), 5);
        if (n == "key" && pk == 1) keyIsPrimary = true;
        else if (n == "value" && pk == 0) hasValue = true;
    }
    if (rc != SQLITE_DONE) return std::string(sqlite3_errmsg(db));
    if (count != 2 || !keyIsPrimary || !hasValue)
        return std::string("the prefs table does not have the layout prefs(key TEXT PRIMARY KEY, value)");
    return std::nullopt;
}

bool TableExists(sqlite3* db) {
    Statement kind(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs' AND type = 'table'");
    return kind.ok() && sqlite3_step(kind.get()) == SQLITE_ROW;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::InMemoryCopy() const {
    auto copy = InMemory();
    copy->values_ = values_;
    return copy;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& dir) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->mode_ = Mode::FileUnavailable;
    const fs::path file = dir / kFileName;

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::ErrorF("Cannot create the data directory '{}' ({}); settings are kept in memory only and will not be saved",
                    dir.string(), ec.message());
        return store;
    }

    bool busy = false;
    std::optional<std::string> failure = store->TryOpen(file, busy);
    if (!failure) return store;

    if (busy) {
        Log::ErrorF("Settings file '{}' is locked by another process ({}); settings are kept in memory only and will not be saved",
                    file.string(), *failure);
        return store;
    }
    if (!fs::exists(file, ec)) {
        Log::ErrorF("progress will not be saved: cannot create the settings file '{}' ({}); settings are kept in memory only",
                    file.string(), *failure);
        return store;
    }

    // Never overwrite what the player had: the damaged file (and any journal that belongs to it) keeps
    // its bytes under a new name, and a fresh file takes its place.
    const fs::path aside = MoveAsideName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        Log::ErrorF("Settings file '{}' is damaged or unreadable ({}) and could not be moved aside ({}); "
                    "starting with default settings that will not be saved",
                    file.string(), *failure, ec.message());
        return store;
    }
    if (fs::exists(JournalOf(file), ec)) fs::rename(JournalOf(file), JournalOf(aside), ec);

    std::optional<std::string> again = store->TryOpen(file, busy);
    if (again) {
        Log::ErrorF("Settings file '{}' is damaged or unreadable ({}); moved it to '{}', but a new file cannot be "
                    "created ({}); starting with default settings that will not be saved",
                    file.string(), *failure, aside.string(), *again);
        return store;
    }
    Log::ErrorF("Settings file '{}' is damaged or unreadable ({}); moved it to '{}' and started with default settings",
                file.string(), *failure, aside.string());
    return store;
}

// Closes the connection when the open fails part way. Declared before any statement of TryOpen, so
// every statement is finalized before the close: a close with a statement still open fails, and the
// connection (with the file handle of a file that is then moved aside) would stay open for good.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

std::optional<std::string> SettingsStore::TryOpen(const fs::path& file, bool& busy) {
    busy = false;
    values_.clear();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    auto fail = [&](int code) -> std::optional<std::string> {
        busy = IsBusy(code);
        values_.clear();
        return db ? std::string(sqlite3_errmsg(db.get())) : std::string(sqlite3_errstr(code));
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db.get(), 1);
    // Readers wait briefly for another writer instead of declaring the file damaged.
    sqlite3_busy_timeout(db.get(), 2000);

    // A rollback journal keeps the file a single file at rest; FULL syncs the journal before the
    // database is touched, so neither a killed process nor a power cut can leave half a save.
    if (!Exec(db.get(), "PRAGMA journal_mode=DELETE") || !Exec(db.get(), "PRAGMA synchronous=FULL"))
        return fail(sqlite3_errcode(db.get()));

    {
        Statement check(db.get(), "PRAGMA quick_check");
        if (!check.ok()) return fail(sqlite3_errcode(db.get()));
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok") {
            std::string reason = "integrity check: ";
            reason += verdict != nullptr ? verdict : "no verdict";
            return reason;
        }
    }

    if (std::optional<std::string> layout = CheckLayout(db.get())) return layout;

    int version = 0;
    {
        Statement pragma(db.get(), "PRAGMA user_version");
        if (!pragma.ok() || sqlite3_step(pragma.get()) != SQLITE_ROW) return fail(sqlite3_errcode(db.get()));
        version = sqlite3_column_int(pragma.get(), 0);
    }
    std::optional<std::string> readOnly;
    if (version > kSchemaVersion)
        readOnly = fmt::format("'{}' was written by a newer version of the game (settings version {}, this game "
                               "knows up to {}); it is only read, never rewritten",
                               file.string(), version, kSchemaVersion);
    else if (sqlite3_db_readonly(db.get(), "main") == 1)
        readOnly = fmt::format("the settings file '{}' is read-only", file.string());
    else if (access(file.parent_path().c_str(), W_OK) != 0)
        // A save needs its journal beside the file.
        readOnly = fmt::format("the data folder '{}' is read-only", file.parent_path().string());

    if (!readOnly) {
        // Older files hold the same table; moving them to this version changes nothing but the number.
        if (!Exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)"))
            return fail(sqlite3_errcode(db.get()));
        if (version < kSchemaVersion &&
            !Exec(db.get(), fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str()))
            return fail(sqlite3_errcode(db.get()));
    }

    int ignored = 0;
    if (readOnly == std::nullopt || TableExists(db.get())) {
        Statement rows(db.get(), "SELECT key, value FROM prefs");
        if (!rows.ok()) return fail(sqlite3_errcode(db.get()));
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
                ++ignored;
                continue;
            }
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
            std::string key(k, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
            switch (sqlite3_column_type(rows.get(), 1)) {
                case SQLITE_INTEGER: values_.emplace(std::move(key), sqlite3_column_int64(rows.get(), 1)); break;
                case SQLITE_TEXT: {
                    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
                    values_.emplace(std::move(key), std::string(v, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 1))));
                    break;
                }
                default: ++ignored; break;
            }
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (ignored > 0)
        Log::WarningF("Settings file '{}': {} entries hold neither an integer nor a text and are left untouched",
                      file.string(), ignored);

    path_ = file;
    if (readOnly) {
        // Said once here, not at every save point of the run.
        Log::WarningF("progress will not be saved: {}", *readOnly);
        mode_ = Mode::ReadOnly;
        return std::nullopt;  // the connection closes here; nothing is ever written
    }
    db_ = db.release();
    mode_ = Mode::File;
    return std::nullopt;
}

SettingsStore::~SettingsStore() {
    if (mode_ == Mode::File && HasUnsavedChanges()) Save();
    CloseDb();
}

void SettingsStore::CloseDb() {
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int64_t>(&it->second);
    // A value outside the int range was not written by us; it reads as missing rather than wrapped.
    if (v == nullptr || *v < INT32_MIN || *v > INT32_MAX) return defaultValue;
    return static_cast<int>(*v);
}

const std::string* SettingsStore::FindString(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = FindString(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

std::vector<std::pair<std::string_view, const std::string*>> SettingsStore::TextValues() const {
    std::vector<std::pair<std::string_view, const std::string*>> texts;
    for (const auto& [key, value] : values_)
        if (const auto* text = std::get_if<std::string>(&value)) texts.emplace_back(key, text);
    return texts;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) { Write(key, Value(std::int64_t{value})); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }

void SettingsStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

void SettingsStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

void SettingsStore::Write(std::string_view key, std::optional<Value> value) {
    auto it = values_.find(key);
    if (value) {
        if (it != values_.end())
            it->second = *value;
        else
            values_.emplace(std::string(key), *value);
    } else if (it != values_.end()) {
        values_.erase(it);
    }
    // A delete of a key we never loaded is still recorded: the file may hold it in a form we skip.
    auto p = pending_.find(key);
    if (p != pending_.end())
        p->second = std::move(value);
    else
        pending_.emplace(std::string(key), std::move(value));
}

bool SettingsStore::Save() {
    switch (mode_) {
        case Mode::Memory:
            pending_.clear();
            clearAll_ = false;
            return true;
        case Mode::FileUnavailable:
        case Mode::ReadOnly:
            // Why was said once when the store opened; every save point of the run would repeat it.
            return !HasUnsavedChanges();
        case Mode::File: break;
    }
    if (!HasUnsavedChanges()) return true;

    // The changes stay pending, so the next save tries them again; nothing is reported as saved.
    auto failed = [&](const char* step, sqlite3_stmt* active = nullptr) {
        Log::ErrorF("Saving settings to '{}' failed while {} ({}); the file keeps its previous state and the "
                    "changes stay pending", path_.string(), step, sqlite3_errmsg(db_));
        if (active != nullptr) sqlite3_reset(active);
        if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
        return false;
    };

    if (!Exec(db_, "BEGIN IMMEDIATE")) return failed("starting the transaction");
    if (clearAll_ && !Exec(db_, "DELETE FROM prefs")) return failed("deleting all settings");
    {
        Statement upsert(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert.ok() || !erase.ok()) return failed("preparing the statements");
        for (const auto& [key, value] : pending_) {
            sqlite3_stmt* s = value ? upsert.get() : erase.get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                if (const auto* i = std::get_if<std::int64_t>(&*value))
                    sqlite3_bind_int64(s, 2, *i);
                else {
                    const auto& text = std::get<std::string>(*value);
                    sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) return failed("writing a setting", s);
        }
    }
    if (!Exec(db_, "COMMIT")) return failed("committing");
    pending_.clear();
    clearAll_ = false;
    if (commitObserver) commitObserver(path_);
    return true;
}

}  // namespace engine
