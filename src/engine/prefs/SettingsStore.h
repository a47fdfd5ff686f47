// The stored key-value settings: integers and texts kept in memory, flushed to one SQLite file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The file holds one table, prefs(key TEXT PRIMARY KEY, value), integers as INTEGER and texts as TEXT.
// Writes change only the in-memory copy; Save() writes every change since the last save (deletes
// included) in one transaction, so a process killed at any moment leaves the file at its last
// completed save. A damaged file of this version or an older one (it fails SQLite's full integrity
// check, which also compares the key index with the table, holds a key twice, or has a table not made
// as this game makes it) is moved aside with any journal it has (never overwritten or deleted) and
// the store starts empty. Main thread only.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";
    // Kept in PRAGMA user_version. A file of a newer version is read but never rewritten, so an older
    // game cannot spoil what a newer one stored; an older file is brought up to this version.
    // 2: the file may hold the daily levels' progress, the modes' completion rewards and the level codes'
    // results (keys "daily_...", "mode_complete_...", "code_..."), which version 1 games do not know; the
    // table is unchanged, so a version 1 file needs nothing but the new number.
    static constexpr int kSchemaVersion = 2;

    // Opens dir/settings.db, creating the directory and the file when missing. Never fails: when the
    // file cannot be used the reason is logged and the store keeps its values in memory only. A
    // read-only file or folder, or a file of a newer version, is read and never written; that is said
    // once here ("progress will not be saved: ...") and saves then quietly return false. Nothing
    // touches the file before it is known to be ours to write: such a file is read through SQLite's
    // immutable mode, or, when a journal or write-ahead log lies beside it, through a private copy
    // of the set, where SQLite may roll the journal back or replay the log. Such a file is never moved,
    // even when it cannot be read.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dir);
    // A store without a file, for tests and tools; Save() succeeds and writes nothing.
    static std::unique_ptr<SettingsStore> InMemory();
    // A store without a file holding this store's values as they read now (unsaved changes included).
    std::unique_ptr<SettingsStore> InMemoryCopy() const;

    // Saves what is still unsaved, so that an orderly shutdown never loses a write.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads of a missing key, or of a key holding the other kind of value, give the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // For hot paths: the stored text, or nullptr when the key is missing or holds an integer.
    const std::string* FindString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Every key, in key order.
    std::vector<std::string_view> Keys() const;
    // Every key holding a text, with its text, in key order.
    std::vector<std::pair<std::string_view, const std::string*>> TextValues() const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Stores the value of `from`, integer or text, exactly as it is also under `to`; false when `from`
    // is missing.
    bool CopyValue(std::string_view from, std::string_view to);

    // Writes every unsaved change in one transaction. On failure the reason is logged, the file keeps
    // its previous state and the changes stay pending for the next save; returns false. A file that
    // SQLite finds damaged while saving is moved aside and every value the store holds is written
    // into a new file in its place.
    bool Save();
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

    // Runs after every completed save with the file's path: the file is then exactly what a process
    // killed at that moment leaves behind (tests look at it there).
    static inline std::function<void(const std::filesystem::path&)> commitObserver;

    // The settings file; empty for a store that keeps its values in memory only.
    const std::filesystem::path& FilePath() const { return path_; }
    bool IsPersistent() const { return db_ != nullptr; }
    // Read from a file that is never written (see Open).
    bool IsReadOnly() const { return mode_ == Mode::ReadOnly; }

private:
    using Value = std::variant<std::int64_t, std::string>;
    enum class Mode { File, Memory, FileUnavailable, ReadOnly };

    SettingsStore() = default;
    void Write(std::string_view key, std::optional<Value> value);
    // Opens the file in place for writing and loads every row; on failure returns the reason and
    // leaves db_ closed and the values empty.
    std::optional<std::string> TryOpen(const std::filesystem::path& file, bool& busy);
    // TryOpen, and for a file found damaged there: moved aside and replaced by a fresh one.
    void OpenInPlace(const std::filesystem::path& file);
    // Moves a file found damaged at the start aside as it is and opens a fresh one in its place.
    void StartFresh(const std::filesystem::path& file, const std::string& reason);
    // A file that turned out damaged while saving: moved aside, and every value held here becomes a
    // pending write to a fresh file. False when no fresh file could be made.
    bool ReplaceDamagedFile(const std::string& reason);
    enum class SaveResult { Saved, Failed, Damaged };
    SaveResult SaveOnce(std::string& damage);
    void CloseDb();

    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last save: a value to write, or nullopt for a delete.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;  // DeleteAll since the last save: the table is emptied before the changes

    Mode mode_ = Mode::Memory;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
