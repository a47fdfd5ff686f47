// The stored settings: an in-memory map with pending changes, saved to SQLite in one transaction.
#include "engine/prefs/SettingsStore.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>>;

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

// Closes the connection when a read ends. Declared before any statement of the scope that uses it,
// so every statement is finalized before the close: a close with a statement still open fails, and
// the connection (with the file handle of a file that is then moved aside) would stay open for good.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The files SQLite keeps beside a database: the rollback journal of an unfinished save, and the
// write-ahead log with its index when the file is in WAL mode. They belong to the file and move with it.
constexpr std::array<const char*, 3> kCompanions = {"-journal", "-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, const char* suffix) { return file.string() + suffix; }

bool Exists(const fs::path& file) {
    struct stat st {};
    return lstat(file.c_str(), &st) == 0;
}

// settings.db.damaged-20250314-093012, with a counter when that name (or a companion's) is taken.
fs::path MoveAsideName(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    auto taken = [](const fs::path& candidate) {
        if (Exists(candidate)) return true;
        for (const char* suffix : kCompanions)
            if (Exists(WithSuffix(candidate, suffix))) return true;
        return false;
    };
    fs::path candidate = base;
    for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Renames the file and whatever lies beside it, bytes untouched: a journal stays with its database,
// so the copy set aside reads as the file did.
std::optional<fs::path> MoveAside(const fs::path& file, std::error_code& ec) {
    const fs::path aside = MoveAsideName(file);
    fs::rename(file, aside, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : kCompanions) {
        std::error_code companion;
        if (Exists(WithSuffix(file, suffix))) fs::rename(WithSuffix(file, suffix), WithSuffix(aside, suffix), companion);
    }
    return aside;
}

bool Writable(const fs::path& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// What can be told about the file from outside, before SQLite opens it: opening it for writing
// would let SQLite roll a journal back, replay a log or change the journal mode at once.
struct FileLook {
    bool exists = false;
    bool regular = false;
    int headerVersion = 0;   // user_version in the file's header; 0 without an SQLite header
    bool leftovers = false;  // a journal or a write-ahead log lies beside it: the header may not be the last word
    bool fileWritable = false;
    bool folderWritable = false;
};

FileLook LookAt(const fs::path& file) {
    FileLook look;
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return look;
    look.exists = true;
    look.regular = S_ISREG(st.st_mode);
    if (look.regular) {
        // The first 100 bytes are SQLite's header: its magic, and the user version at offset 60.
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            unsigned char header[100];
            size_t got = 0;
            while (got < sizeof header) {
                const ssize_t n = read(fd, header + got, sizeof header - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            close(fd);
            if (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0) {
                const std::uint32_t v = (std::uint32_t{header[60]} << 24) | (std::uint32_t{header[61]} << 16) |
                                        (std::uint32_t{header[62]} << 8) | std::uint32_t{header[63]};
                look.headerVersion = static_cast<std::int32_t>(v);
            }
        }
    }
    look.leftovers = Exists(WithSuffix(file, "-journal")) || Exists(WithSuffix(file, "-wal"));
    look.fileWritable = Writable(file);
    look.folderWritable = Writable(FolderOf(file));
    return look;
}

// A file:// name for sqlite3_open_v2 with the path's special characters escaped.
std::string ImmutableUri(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    std::string uri = "file:";
    for (const unsigned char c : absolute.string()) {
        if (std::isalnum(c) != 0 || std::strchr("/-._~", c) != nullptr)
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

// Why a file is only read: a newer game wrote it.
std::string NewerFileReason(const fs::path& file, int version) {
    return fmt::format("'{}' was written by a newer version of the game (settings version {}, this game knows up "
                       "to {}); it is only read, never rewritten",
                       file.string(), version, SettingsStore::kSchemaVersion);
}

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)";

// A statement as SQL reads it: without case, spaces and quotes (SQLite keeps the text as written,
// without IF NOT EXISTS).
std::string Normalized(std::string_view sql) {
    std::string out;
    for (const unsigned char c : sql)
        if (std::isspace(c) == 0 && std::strchr("\"'`[]", c) == nullptr) out += static_cast<char>(std::tolower(c));
    const std::string ifNotExists = "ifnotexists";
    if (const size_t at = out.find(ifNotExists); at != std::string::npos) out.erase(at, ifNotExists.size());
    return out;
}

// A prefs table made by something else (other columns, no key constraint) would make every save fail
// or misread values, so in a file of this version or an older one it counts as damage; a missing
// table is simply a new file. SQL names are not case-sensitive: PREFS is the same table.
std::optional<std::string> CheckLayout(sqlite3* db, bool& hasTable) {
    hasTable = false;
    Statement kind(db, "SELECT type, sql FROM sqlite_schema WHERE lower(name) = 'prefs'");
    if (!kind.ok()) return std::string(sqlite3_errmsg(db));
    int rc = sqlite3_step(kind.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) return std::string(sqlite3_errmsg(db));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 0));
    if (type == nullptr || std::string_view(type) != "table") return std::string("'prefs' is not a table");
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(kind.get(), 1));
    const std::string created = sql != nullptr ? sql : "";
    hasTable = true;

    const std::string wrongLayout = "the prefs table does not have the layout prefs(key TEXT PRIMARY KEY, value)";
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
    if (count != 2 || !keyIsPrimary || !hasValue) return wrongLayout;
    // What the columns do not show changes what a save stores or whether it can: a key of INTEGER type
    // is the row number and refuses texts, a type on value turns "5" into 5, a collation makes "Coins"
    // the same key as "coins", a constraint refuses values. The table must be made as this game makes it.
    if (Normalized(created) != Normalized(kCreateTable)) return wrongLayout + " (it was made by '" + created + "')";
    // A trigger could refuse or redirect every save.
    Statement triggers(db, "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND lower(tbl_name) = 'prefs'");
    if (!triggers.ok()) return std::string(sqlite3_errmsg(db));
    if (sqlite3_step(triggers.get()) == SQLITE_ROW) return std::string("a trigger acts on the prefs table");
    return std::nullopt;
}

// One read of a settings file: judged and loaded, nothing written.
struct Reading {
    std::optional<std::string> problem;  // why it cannot be used; nullopt when it was read
    bool busy = false;                   // another process holds it: no verdict on its contents
    std::optional<int> version;          // PRAGMA user_version, once it could be read
    Values values;
    int ignored = 0;  // rows holding neither an integer nor a text
    DbHandle db;
};

// Opens `name` with `flags` and reads it. The version comes first: a newer file is read by its own
// rules, and only a file of this version or an older one is held to this layout.
Reading Read(const std::string& name, int flags) {
    Reading r;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    r.db.reset(raw);
    auto fail = [&](int code) -> Reading {
        r.busy = IsBusy(code);
        r.problem = r.db ? std::string(sqlite3_errmsg(r.db.get())) : std::string(sqlite3_errstr(code));
        r.values.clear();
        return std::move(r);
    };
    auto damaged = [&](std::string reason) -> Reading {
        r.problem = std::move(reason);
        r.values.clear();
        return std::move(r);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3* db = r.db.get();
    sqlite3_extended_result_codes(db, 1);
    // Readers wait briefly for another writer instead of declaring the file damaged.
    sqlite3_busy_timeout(db, 2000);

    {
        Statement pragma(db, "PRAGMA user_version");
        if (!pragma.ok()) return fail(sqlite3_errcode(db));
        rc = sqlite3_step(pragma.get());
        if (rc != SQLITE_ROW) return fail(rc);
        r.version = sqlite3_column_int(pragma.get(), 0);
    }
    const bool newer = *r.version > SettingsStore::kSchemaVersion;

    {
        // The full check: the quick one looks at each tree alone, and a key index that no longer
        // matches its table passes it (saves then fail, or add a second row for a key).
        Statement check(db, "PRAGMA integrity_check(1)");
        if (!check.ok()) return fail(sqlite3_errcode(db));
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok")
            return damaged(std::string("integrity check: ") + (verdict != nullptr ? verdict : "no verdict"));
    }

    if (!newer) {
        bool hasTable = false;
        if (std::optional<std::string> layout = CheckLayout(db, hasTable)) return damaged(*layout);
        if (!hasTable) return r;
    }

    // A newer game may have changed the table; what it still keeps as key and value is read.
    Statement rows(db, "SELECT key, value FROM prefs");
    if (!rows.ok()) {
        if (newer) return r;
        return fail(sqlite3_errcode(db));
    }
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
            ++r.ignored;
            continue;
        }
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        std::string key(k, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)));
        std::variant<std::int64_t, std::string> value;
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: value = sqlite3_column_int64(rows.get(), 1); break;
            case SQLITE_TEXT: {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
                value = std::string(v, static_cast<size_t>(sqlite3_column_bytes(rows.get(), 1)));
                break;
            }
            default: ++r.ignored; continue;
        }
        if (auto [it, inserted] = r.values.emplace(std::move(key), std::move(value)); !inserted) {
            // The key is the table's primary key: a second row means its index lost track of the
            // first, and whichever row a read picks, one save or the other is lost.
            // A newer game may keep a key more than once on purpose; the first row is read.
            if (!newer) return damaged(fmt::format("the key '{}' is stored twice", it->first));
        }
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return r;
}

// Reads a private copy of the file with its journal or log, made in a fresh folder under `root`, so
// that SQLite rolls back or replays there and the originals keep their bytes whatever the copy turns
// out to be. False in `made` when no copy could be made there.
Reading ReadCopy(const fs::path& file, const fs::path& root, bool& made) {
    made = false;
    std::string pattern = (root / "glide-marble-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    const fs::path folder = pattern;
    const fs::path copy = folder / SettingsStore::kFileName;
    std::error_code ec;
    bool copied = fs::copy_file(file, copy, ec) && !ec;
    // The journal and the log, not the log's index: SQLite rebuilds that from the log.
    for (const char* suffix : {"-journal", "-wal"})
        if (copied && Exists(WithSuffix(file, suffix)))
            copied = fs::copy_file(WithSuffix(file, suffix), WithSuffix(copy, suffix), ec) && !ec;
    Reading r;
    if (copied) {
        // The copies carry the originals' permissions; a read-only copy could not be rolled back.
        for (const auto& e : fs::directory_iterator(folder, ec))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
        made = true;
        r = Read(copy.string(), SQLITE_OPEN_READWRITE);
        r.db.reset();
    }
    fs::remove_all(folder, ec);
    return r;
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

    const FileLook look = LookAt(file);
    // A file that is not a file (a folder in its place) is left to the open below, which refuses it.
    const bool knownOurs = look.fileWritable && look.folderWritable && look.headerVersion <= kSchemaVersion;
    if (!look.exists || !look.regular || (knownOurs && !look.leftovers)) {
        store->OpenInPlace(file);
        return store;
    }

    // Not known to be ours to write: read without letting SQLite write to it. Without a journal or a
    // log the file's own bytes are the last word and SQLite reads them as they are; with one, a
    // private copy of the set shows what the file holds once SQLite has rolled back or replayed.
    Reading r;
    bool copied = false;
    if (look.leftovers) {
        std::error_code noTemp;
        const fs::path temp = fs::temp_directory_path(noTemp);
        if (!noTemp) r = ReadCopy(file, temp, copied);
        // Without a usable temporary folder, a data folder we may write takes the copy for a moment.
        if (!copied && look.folderWritable) r = ReadCopy(file, FolderOf(file), copied);
    }
    if (!copied) r = Read(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    r.db.reset();

    const int version = r.version.value_or(look.headerVersion);
    std::optional<std::string> notOurs;
    if (version > kSchemaVersion)
        notOurs = NewerFileReason(file, version);
    else if (!look.fileWritable)
        notOurs = fmt::format("the settings file '{}' is read-only", file.string());
    else if (!look.folderWritable)
        // A save needs its journal beside the file.
        notOurs = fmt::format("the data folder '{}' is read-only", FolderOf(file).string());
    else if (look.leftovers && !copied)
        notOurs = fmt::format("'{}' has a journal or log beside it that cannot be checked on a copy first",
                              file.string());

    if (notOurs && !r.problem) {
        store->values_ = std::move(r.values);
        store->path_ = file;
        store->mode_ = Mode::ReadOnly;
        // Said once here, not at every save point of the run.
        Log::WarningF("progress will not be saved: {}", *notOurs);
        return store;
    }
    if (notOurs) {
        // Neither moved nor replaced: a file that is not ours to write is not ours to move either.
        Log::ErrorF("progress will not be saved: {}, and it cannot be read ({}); it is left as it is and settings "
                    "are kept in memory only",
                    *notOurs, *r.problem);
        return store;
    }
    if (r.problem) {
        // Ours, and damaged once its journal is rolled back or its log replayed: set aside as it was,
        // journal and all, before SQLite rolls anything back in place.
        store->StartFresh(file, *r.problem);
        return store;
    }
    // Ours after all: a save of this game cut short, which SQLite now completes in place just as it did
    // on the copy.
    store->OpenInPlace(file);
    return store;
}

void SettingsStore::OpenInPlace(const fs::path& file) {
    bool busy = false;
    std::optional<std::string> failure = TryOpen(file, busy);
    if (!failure) return;

    if (busy) {
        Log::ErrorF("Settings file '{}' is locked by another process ({}); settings are kept in memory only and will not be saved",
                    file.string(), *failure);
        return;
    }
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        Log::ErrorF("progress will not be saved: cannot create the settings file '{}' ({}); settings are kept in memory only",
                    file.string(), *failure);
        return;
    }
    StartFresh(file, *failure);
}

void SettingsStore::StartFresh(const fs::path& file, const std::string& reason) {
    // Never overwrite what the player had: the damaged file (and any journal that belongs to it) keeps
    // its bytes under a new name, and a fresh file takes its place.
    std::error_code ec;
    const std::optional<fs::path> aside = MoveAside(file, ec);
    if (!aside) {
        Log::ErrorF("Settings file '{}' is damaged or unreadable ({}) and could not be moved aside ({}); "
                    "starting with default settings that will not be saved",
                    file.string(), reason, ec.message());
        return;
    }
    bool busy = false;
    std::optional<std::string> again = TryOpen(file, busy);
    if (again) {
        Log::ErrorF("Settings file '{}' is damaged or unreadable ({}); moved it to '{}', but a new file cannot be "
                    "created ({}); starting with default settings that will not be saved",
                    file.string(), reason, aside->string(), *again);
        return;
    }
    Log::ErrorF("Settings file '{}' is damaged or unreadable ({}); moved it to '{}' and started with default settings",
                file.string(), reason, aside->string());
}

std::optional<std::string> SettingsStore::TryOpen(const fs::path& file, bool& busy) {
    values_.clear();
    Reading r = Read(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    busy = r.busy;
    if (r.problem) return r.problem;
    sqlite3* db = r.db.get();

    // Decided before the open; checked again on the connection, which knows the file system's mind.
    std::optional<std::string> readOnly;
    if (*r.version > kSchemaVersion)
        readOnly = NewerFileReason(file, *r.version);
    else if (sqlite3_db_readonly(db, "main") == 1)
        readOnly = fmt::format("the settings file '{}' is read-only", file.string());
    else if (!Writable(FolderOf(file)))
        readOnly = fmt::format("the data folder '{}' is read-only", FolderOf(file).string());

    if (!readOnly) {
        // A rollback journal keeps the file a single file at rest; FULL syncs the journal before the
        // database is touched, so neither a killed process nor a power cut can leave half a save.
        // Older files hold the same table; moving them to this version changes nothing but the number.
        auto failed = [&] { return std::optional<std::string>(sqlite3_errmsg(db)); };
        if (!Exec(db, "PRAGMA journal_mode=DELETE") || !Exec(db, "PRAGMA synchronous=FULL")) return failed();
        if (!Exec(db, kCreateTable)) return failed();
        if (*r.version < kSchemaVersion &&
            !Exec(db, fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str()))
            return failed();
    }
    // Said because saves go on beside them; a file that is only read is nobody's concern here.
    if (r.ignored > 0 && !readOnly)
        Log::WarningF("Settings file '{}': {} entries hold neither an integer nor a text and are left untouched",
                      file.string(), r.ignored);

    values_ = std::move(r.values);
    path_ = file;
    if (readOnly) {
        // Said once here, not at every save point of the run.
        Log::WarningF("progress will not be saved: {}", *readOnly);
        mode_ = Mode::ReadOnly;
        return std::nullopt;  // the connection closes here; nothing is ever written
    }
    db_ = r.db.release();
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

std::vector<std::string_view> SettingsStore::Keys() const {
    std::vector<std::string_view> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.emplace_back(entry.first);
    return keys;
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

bool SettingsStore::CopyValue(std::string_view from, std::string_view to) {
    auto it = values_.find(from);
    if (it == values_.end()) return false;
    const Value copy = it->second;
    Write(to, copy);
    return true;
}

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
    std::string damage;
    const SaveResult result = SaveOnce(damage);
    if (result != SaveResult::Damaged) return result == SaveResult::Saved;
    // Damage the start-up check did not see, or that came later: saving into that file again would
    // fail (or misfile) at every save point of every run from now on.
    if (!ReplaceDamagedFile(damage)) return false;
    return SaveOnce(damage) == SaveResult::Saved;
}

SettingsStore::SaveResult SettingsStore::SaveOnce(std::string& damage) {
    // The changes stay pending, so the next save tries them again; nothing is reported as saved.
    auto failed = [&](const char* step, sqlite3_stmt* active = nullptr) {
        const int code = sqlite3_extended_errcode(db_);
        const std::string reason = sqlite3_errmsg(db_);
        if (active != nullptr) sqlite3_reset(active);
        if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
        if (IsDamage(code)) {
            damage = fmt::format("{} while {}", reason, step);
            return SaveResult::Damaged;
        }
        Log::ErrorF("Saving settings to '{}' failed while {} ({}); the file keeps its previous state and the "
                    "changes stay pending", path_.string(), step, reason);
        return SaveResult::Failed;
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
    return SaveResult::Saved;
}

bool SettingsStore::ReplaceDamagedFile(const std::string& reason) {
    const fs::path file = path_;
    CloseDb();
    mode_ = Mode::FileUnavailable;
    std::error_code ec;
    const std::optional<fs::path> aside = MoveAside(file, ec);
    if (!aside) {
        Log::ErrorF("Saving settings to '{}' found the file damaged ({}), and it could not be moved aside ({}); "
                    "settings are kept in memory only and will not be saved",
                    file.string(), reason, ec.message());
        return false;
    }
    Values held = std::move(values_);
    bool busy = false;
    const std::optional<std::string> again = TryOpen(file, busy);
    // Whatever the fresh file holds (nothing), the values of this run are the ones to keep.
    values_ = std::move(held);
    if (again || mode_ != Mode::File) {
        if (again) mode_ = Mode::FileUnavailable;
        Log::ErrorF("Saving settings to '{}' found the file damaged ({}); moved it to '{}', but a new file cannot "
                    "be written ({}); settings are kept in memory only and will not be saved",
                    file.string(), reason, aside->string(), again.value_or("see above"));
        return false;
    }
    // The fresh file is empty: everything held here is a change to it.
    clearAll_ = false;
    pending_.clear();
    for (const auto& [key, value] : values_) pending_.emplace(key, value);
    Log::ErrorF("Saving settings to '{}' found the file damaged ({}); moved it to '{}' and wrote every setting "
                "into a new file",
                file.string(), reason, aside->string());
    return true;
}

}  // namespace engine
