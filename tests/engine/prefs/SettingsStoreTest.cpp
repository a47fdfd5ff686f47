// Stored settings: values and types, pending writes, deletes, damaged files and failing saves.
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SettingsStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Truncating means the file holds exactly these bytes afterwards, even when it was longer before;
// binary mode keeps them unchanged, so a later byte-by-byte comparison is fair.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs statements on a file directly, the way an outside tool would see or shape it.
void RunSql(const fs::path& file, const std::string& sql) {
    // A failed ASSERT here only returns from this helper. The calling test goes on, marked as
    // failed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied because sqlite3_free releases SQLite's buffer on the next line. The
    // pointer stays null when the statements succeed, and a std::string can't be built from null.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    // Closed before the check on rc, since a failing ASSERT returns at once and would leave the
    // connection open on the test's file.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// typeof(value) for a key as SQLite stores it, or "absent".
std::string StoredType(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Read-only, so looking at a file can neither create it nor change it; a missing file comes
    // back as "unopenable" rather than "absent".
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "unopenable";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &s, nullptr);
    // Bound as a parameter with its length, so a key holding quotes or SQL is compared as plain
    // data.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string type = "absent";
    // The type name belongs to the statement, so it is copied into the string before
    // sqlite3_finalize frees it. With no matching row the preset "absent" stays.
    if (sqlite3_step(s) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return type;
}

// Finds the files moved aside by their name prefix, whatever follows it. The order of directory
// entries is unspecified, so callers compare counts or sets, or index only after checking that
// there is a single copy.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("settings.db.damaged-")) found.push_back(e.path());
    return found;
}

// LogCapture matches whole lines; these tests care about one part of a line that also names a path.
bool HasLineWith(const LogCapture& log, LogLevel level, std::string_view part) {
    for (const auto& line : log.Lines())
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

// Counts matching lines at every level, unlike HasLineWith, so a message that must appear once is
// caught when it is repeated.
int CountLinesWith(const LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Warnings and lower levels don't count, so a test can demand exactly one error whatever else is
// logged.
int ErrorCount(const LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own directory. Within
// a test, every OpenStore call gives a separate store on the same file, which is how the tests
// tell pending changes from saved ones.
class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(dir_.path()); }
    fs::path File() const { return dir_ / SettingsStore::kFileName; }

    TempDir dir_;
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAFlushAndReopenWithTheirSqliteTypes) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    // Both ends of the int range, a negative, and 0, which must come back as a stored value and
    // not be taken for a missing one.
    const std::vector<IntCase> ints = {
        {"zero", 0}, {"negative", -1}, {"max", INT_MAX}, {"min", INT_MIN}, {"best_move_Classic_0_3", 7},
    };
    // An empty text must stay a stored text. The others put quotes, SQL fragments, line breaks and
    // non-ASCII characters into keys as well as values, so both have to travel as data.
    const std::vector<TextCase> texts = {
        {"empty", ""},
        {"chinese", "没有足够的宝石"},
        {"quote'key", "it's \"quoted\""},
        {"x'); DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
        {"with\nnewline", "line1\nline2"},
        {"键", "值"},
    };
    {
        // The store lives in this block only, so the reads below come from a new store that has
        // nothing but the file to go by.
        auto store = OpenStore();
        ASSERT_TRUE(store->IsPersistent());
        for (const auto& c : ints) store->SetInt(c.key, c.value);
        for (const auto& c : texts) store->SetString(c.key, c.value);
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    auto reopened = OpenStore();
    for (const auto& c : ints) {
        // 12345 is none of the stored numbers, so a lost key can't pass by way of its default.
        // "default" does the same for the texts below.
        EXPECT_EQ(reopened->GetInt(c.key, 12345), c.value) << c.key;
        EXPECT_EQ(StoredType(File(), c.key), "integer") << c.key;
    }
    for (const auto& c : texts) {
        EXPECT_EQ(reopened->GetString(c.key, "default"), c.value) << c.key;
        EXPECT_EQ(StoredType(File(), c.key), "text") << c.key;
    }
    EXPECT_EQ(reopened->GetInt("never_written", 42), 42);
    EXPECT_EQ(reopened->GetString("never_written", "d"), "d");
    EXPECT_FALSE(reopened->HasKey("never_written"));
}

// A key read as the other type gives the caller's default, as the engine the game was designed on does;
// the stored value is untouched and HasKey still sees it.
TEST_F(SettingsStoreTest, ReadingTheOtherTypeGivesTheDefault) {
    {
        auto store = OpenStore();
        store->SetString("text_digits", "5");
        store->SetInt("number", 5);
        // Checked here while the values are still pending and again after reopening, because the
        // type rule must hold for both.
        EXPECT_EQ(store->GetInt("text_digits", 9), 9);
        EXPECT_EQ(store->GetString("number", "d"), "d");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("text_digits", 9), 9);
        EXPECT_EQ(store->GetString("text_digits", "d"), "5");
        EXPECT_EQ(store->GetString("number", "d"), "d");
        EXPECT_EQ(store->GetInt("number", 9), 5);
        EXPECT_TRUE(store->HasKey("text_digits"));
        EXPECT_TRUE(store->HasKey("number"));

        // Writing the other type replaces the value and its stored type.
        store->SetInt("text_digits", 6);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(StoredType(File(), "text_digits"), "integer");
    // The temporary store lives until the end of the full expression, long enough for the read.
    EXPECT_EQ(OpenStore()->GetInt("text_digits", 0), 6);
}

TEST_F(SettingsStoreTest, ValuesWrittenByOtherToolsThatAreNotOursReadAsDefaults) {
    // The value column has no declared type, so SQLite keeps 1.5 as a real and x'00ff' as a blob
    // without converting them. 9000000000 is an integer to SQLite but lies above INT_MAX,
    // 2147483647; cut to 32 bits it would read as 410065408.
    RunSql(File(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                   "INSERT INTO prefs VALUES('real', 1.5), ('blob', x'00ff'), ('huge', 9000000000), ('ok', 3);");
    LogCapture log;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("huge", -1), -1);  // outside int: not wrapped into a wrong number
    EXPECT_EQ(store->GetInt("real", -1), -1);
    EXPECT_EQ(store->GetInt("ok", -1), 3);
    EXPECT_TRUE(HasLineWith(log, LogLevel::Warning, "neither an integer nor a text"));
    // Odd rows alone don't make a file damaged: it stays in place, and its readable rows stay
    // usable.
    EXPECT_TRUE(DamagedCopies(dir_.path()).empty());
    // Saving other keys leaves those rows as they were.
    store->SetInt("ok", 4);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(StoredType(File(), "real"), "real");
    EXPECT_EQ(StoredType(File(), "blob"), "blob");
}

// SQL reads names and keywords without case, spaces and quotes: such a table is the game's own.
TEST_F(SettingsStoreTest, TheTableSpelledAnotherWayIsStillOurs) {
    RunSql(File(), "CREATE TABLE \"PREFS\" ( key text PRIMARY KEY , value ); INSERT INTO prefs VALUES('ok', 3);");
    LogCapture log;
    auto store = OpenStore();
    // The streamed text is evaluated only when the check fails, and then the log has at least one
    // line, so index 0 exists.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    EXPECT_EQ(store->GetInt("ok", -1), 3);
    store->SetInt("ok", 4);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(OpenStore()->GetInt("ok", -1), 4);
}

TEST_F(SettingsStoreTest, WritesAndDeletesStayPendingUntilTheFlush) {
    auto writer = OpenStore();
    writer->SetInt("a", 1);
    writer->SetString("b", "x");
    ASSERT_TRUE(writer->Save());

    // One change of each kind is left pending: an overwrite, a delete and a new key. The second
    // store below must see none of them until the next Save.
    writer->SetInt("a", 2);
    writer->DeleteKey("b");
    writer->SetInt("c", 3);
    EXPECT_TRUE(writer->HasUnsavedChanges());
    // The writer sees its own changes at once ...
    EXPECT_EQ(writer->GetInt("a", 0), 2);
    EXPECT_FALSE(writer->HasKey("b"));
    {
        // ... a second store on the same file sees only the last flush.
        auto other = OpenStore();
        EXPECT_EQ(other->GetInt("a", 0), 1);
        EXPECT_EQ(other->GetString("b", ""), "x");
        EXPECT_FALSE(other->HasKey("c"));
    }
    ASSERT_TRUE(writer->Save());
    auto after = OpenStore();
    EXPECT_EQ(after->GetInt("a", 0), 2);
    EXPECT_FALSE(after->HasKey("b"));
    EXPECT_EQ(after->GetInt("c", 0), 3);
}

TEST_F(SettingsStoreTest, DeleteAllClearsTheFileOnlyAtTheFlush) {
    auto store = OpenStore();
    for (int i = 0; i < 10; ++i) store->SetInt(fmt::format("k{}", i), i);
    ASSERT_TRUE(store->Save());

    store->DeleteAll();
    store->SetString("after", "kept");  // a write after the delete-all belongs to the same flush
    EXPECT_FALSE(store->HasKey("k3"));
    // The delete-all is still pending, so a second store on the file finds k3 with its value 3
    // while this one no longer has the key.
    EXPECT_EQ(OpenStore()->GetInt("k3", -1), 3);

    ASSERT_TRUE(store->Save());
    auto reopened = OpenStore();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(reopened->HasKey(fmt::format("k{}", i)));
    EXPECT_EQ(reopened->GetString("after", ""), "kept");
}

TEST_F(SettingsStoreTest, AnOrderlyCloseSavesWhatWasPending) {
    // The temporary store is destroyed at the end of this statement without a call to Save, so the
    // value can reach the file only through the closing of the store.
    OpenStore()->SetInt("written_before_close", 11);
    EXPECT_EQ(OpenStore()->GetInt("written_before_close", 0), 11);
}

TEST_F(SettingsStoreTest, MakesTheMissingDataDirectory) {
    // None of the three levels a, b and glide-marble exists yet, so creating just the last one
    // would not be enough.
    const fs::path nested = dir_ / "a/b/glide-marble";
    auto store = SettingsStore::Open(nested);
    store->SetInt("x", 1);
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(fs::exists(nested / "settings.db"));
}

// Each kind of file the store cannot use is moved aside unchanged, reported once, and replaced by a
// working empty file.
TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndTheGameStartsWithDefaults) {
    // make shapes the bad file at the path it is given, and reason is the fragment the error line
    // must contain, which shows that the file was refused for the expected cause and not for some
    // other.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;  // part of the log line
    };
    const std::vector<Case> cases = {
        {"not a database", [](const fs::path& f) { WriteBytes(f, std::string("this is not a database\n") + std::string(5000, 'x')); },
         "not a database"},
        {"wrong columns", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES(1,2,3);"); },
         "layout"},
        {"no primary key", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('k', 1);"); },
         "layout"},
        // The key would be the row number: every text key refused, every save failing.
        {"integer key", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value); INSERT INTO prefs VALUES(1, 2);"); },
         "layout"},
        // Each would change what a save stores, or refuse it, without showing in the columns.
        {"key with a collation", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE, value);"); },
         "layout"},
        {"value with a type", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"); },
         "layout"},
        {"value with a check", [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value CHECK(value < 0));"); },
         "layout"},
        {"a trigger on the table", [](const fs::path& f) {
             // The columns look right, but the trigger aborts every insert, so a check of the
             // columns alone would accept a table that can't be written.
             RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                       "CREATE TRIGGER no_saves BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         },
         "trigger"},
        {"prefs is a view", [](const fs::path& f) { RunSql(f, "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS value;"); },
         "not a table"},
        {"truncated", [](const fs::path& f) {
             // 2000 rows, each with a number padded to 200 digits, come to at least 400,000 bytes
             // of values spread over many pages. Cutting the file in half then keeps a proper
             // SQLite header at the start but loses pages that the table needs.
             RunSql(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                       " INSERT INTO prefs SELECT 'key_' || i, printf('%0200d', i) FROM n;");
             const std::string bytes = ReadBytes(f);
             WriteBytes(f, bytes.substr(0, bytes.size() / 2));
         },
         "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so the count of damaged copies below starts at zero every
        // time.
        TempDir dir;
        const fs::path file = dir / "settings.db";
        c.make(file);
        // Read before the store opens the file, as the reference for the copy that was moved
        // aside.
        const std::string original = ReadBytes(file);

        LogCapture log;
        auto store = SettingsStore::Open(dir.path());
        EXPECT_EQ(ErrorCount(log), 1);
        EXPECT_TRUE(HasLineWith(log, LogLevel::Error, "moved it to")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(HasLineWith(log, LogLevel::Error, c.reason)) << (log.Lines().empty() ? "" : log.Lines()[0].text);

        const auto copies = DamagedCopies(dir.path());
        // An ASSERT rather than an EXPECT, because the next line indexes the first copy.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), original);

        ASSERT_TRUE(store->IsPersistent());
        // The truncated case did hold key_1 before the cut, so getting the default shows that the
        // replacement starts empty and takes over nothing from the damaged file.
        EXPECT_EQ(store->GetInt("key_1", -1), -1);
        store->SetInt("fresh", 1);
        ASSERT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("fresh", 0), 1);
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileNeverOverwritesTheFirstCopy) {
    WriteBytes(File(), std::string(4096, 'A'));
    { LogCapture quiet; OpenStore(); }
    // The first open has put a working file in place of the A's; this destroys that one in turn,
    // with different bytes so the two copies can be told apart.
    WriteBytes(File(), std::string(4096, 'B'));
    { LogCapture quiet; OpenStore(); }
    const auto copies = DamagedCopies(dir_.path());
    ASSERT_EQ(copies.size(), 2u);
    std::set<std::string> contents;
    for (const auto& c : copies) contents.insert(ReadBytes(c));
    EXPECT_EQ(contents, (std::set<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
}

namespace {

// Makes file writes past `bytes` fail as on a full disk, for this process, while alive.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write
        // fails with an error instead, which the store can report. This has to come before the
        // limit is set.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse order: the limit goes first, so the old signal handling is never
        // active while the small limit still applies.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

TEST_F(SettingsStoreTest, AFailedFlushIsReportedAndKeepsTheChangesPending) {
    auto store = OpenStore();
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());

    store->SetInt("coins", 20);
    store->SetString("big", std::string(64 * 1024, 'z'));  // needs new pages: the file must grow
    store->DeleteKey("missing");
    {
        LogCapture log;
        // The limit is the file's present size: existing pages can still be rewritten, but the
        // file can't grow for the 65536-byte text. It ends with this block, so the retry below has
        // room.
        FileSizeLimit full(static_cast<rlim_t>(fs::file_size(File())));
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(ErrorCount(log), 1);
        EXPECT_TRUE(HasLineWith(log, LogLevel::Error, "changes stay pending"));
    }
    EXPECT_TRUE(store->HasUnsavedChanges());
    // The failed save must not drop or roll back anything in memory: this store answers 20 while
    // the file still says 10.
    EXPECT_EQ(store->GetInt("coins", 0), 20);
    EXPECT_EQ(OpenStore()->GetInt("coins", 0), 10);  // the file still holds the last completed flush

    // Once there is room again, the same changes reach the file.
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("coins", 0), 20);
    EXPECT_EQ(reopened->GetString("big", "").size(), 64u * 1024);
}

TEST_F(SettingsStoreTest, AStoreWithoutAUsableFileNeverReportsASave) {
    // A regular file stands where a parent directory is needed, so the data directory below it
    // can't be created.
    const fs::path blocker = dir_ / "not-a-dir";
    WriteBytes(blocker, "a file where the data directory should be");
    LogCapture log;
    auto store = SettingsStore::Open(blocker / "glide-marble");
    EXPECT_EQ(ErrorCount(log), 1);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k", 0), 1);
    // Values still work in memory, but Save must return false and leave them pending, so that a
    // caller never takes them for stored.
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->HasUnsavedChanges());
    // The file in the way is not a damaged settings file, so it has to keep its place and its
    // content.
    EXPECT_EQ(ReadBytes(blocker), "a file where the data directory should be");
}

TEST(PlayerPrefsFacade, ReachesTheOpenedFileAndFallsBackToMemory) {
    TempDir dir;
    engine::PlayerPrefs::Open(dir.path());
    engine::PlayerPrefs::SetInt("unlock_world_Classic_0", 1);
    engine::PlayerPrefs::SetString("currentMode", "Star");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("currentMode"));
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::DeleteKey("currentMode");
    engine::PlayerPrefs::Close();  // saves the pending delete

    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("unlock_world_Classic_0", 0), 1);
    EXPECT_FALSE(store->HasKey("currentMode"));
    // Closed before the log capture starts, so the lines counted below come from the facade alone.
    store.reset();

    // After Close the facade keeps working in memory and says so once when asked to save.
    LogCapture log;
    engine::PlayerPrefs::SetInt("x", 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("x"), 3);
    // Unlike a store whose file couldn't be opened, the facade in memory reports success here.
    // Both calls return true, yet the notice appears once, not twice.
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_EQ(CountLinesWith(log, "kept in memory only"), 1);
    engine::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("x"));
    // The facade is reached through static calls and outlives this test, so it is left without a
    // file for whichever test runs next.
    engine::PlayerPrefs::UseInMemory();
}

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the variable changes, because setenv and unsetenv may
        // invalidate the pointer from getenv. The optional stays empty if the variable was not
        // set, which is different from being set to an empty text.
        if (const char* old = std::getenv(name)) previous_ = old;
        // A null value means the variable must be absent for the scope, not empty.
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        // Puts back the old text, or removes the variable again if there was none before.
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> previous_;
};

}  // namespace

TEST(DataDirectory, FollowsTheXdgRulesAndTheExplicitDirectory) {
    // Stays set for the whole test, while each block below sets XDG_DATA_HOME for itself and
    // restores it at its end.
    EnvVar home("HOME", "/home/player");
    {
        EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(engine::DataDirectory(), fs::path("/data/xdg/glide-marble"));
        // An explicit directory wins over XDG_DATA_HOME and is used as given, without glide-marble
        // added to it.
        EXPECT_EQ(engine::DataDirectory(fs::path("/explicit")), fs::path("/explicit"));
    }
    {
        // The XDG rules accept absolute paths only, so this value counts as unset and the path is
        // built from HOME.
        EnvVar xdg("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(engine::DataDirectory(), fs::path("/home/player/.local/share/glide-marble"));
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(engine::DataDirectory(), fs::path("/home/player/.local/share/glide-marble"));
        // An empty explicit path is treated as none given, so it falls through to the same HOME
        // default.
        EXPECT_EQ(engine::DataDirectory(fs::path()), fs::path("/home/player/.local/share/glide-marble"));
    }
}
