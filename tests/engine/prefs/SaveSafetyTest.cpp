// What the settings file does beyond plain saving: save points, the schema version, read-only files and
// folders said once, no handle left on a damaged file, and the lock that keeps one game per folder.
#include "support/ChildProcess.h"
#include "support/SavePoints.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/DataDirectoryLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SettingsStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Runs the settings store, its PlayerPrefs front and the folder lock against real files in
// temporary folders. What they leave on disk is checked from outside, through separate SQLite
// connections, raw bytes and snapshots, so a wrong answer from the store cannot hide a wrong file.
// Checks that depend on file permissions or on a second process run in a child, which reports
// through its exit status. A store is released before its file is examined or its folder reopened
// wherever the test depends on the finished file.
int UserVersion(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    const int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return version;
}

int CountLinesWith(const LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

fs::path Fixture(const char* name) { return fs::path(GM_PREFS_FIXTURES) / name; }

// The body runs in another process, so it returns a number for each kind of failure, and the
// caller expects 0.
int InChild(const std::function<int()>& body, bool unprivileged) { return childprocess::ExitStatus(body, unprivileged); }
int AsUnprivilegedChild(const std::function<int()>& body) { return InChild(body, true); }

}  // namespace

TEST(SavePoint, EverySaveInsideWaitsAndTheEndWritesAllInOneSave) {
    TempDir dir;
    PlayerPrefs::Open(dir.path());
    {
        // Looks at the file at each save. Had one of the inner Save calls written at once, the
        // snapshot would show paid 1 beside bought 0.
        savepoints::EverySavePoint watch([](const savepoints::Snapshot& file) {
            EXPECT_EQ(savepoints::IntOr(file, "paid", 0), savepoints::IntOr(file, "bought", 0));
        });
        {
            PlayerPrefs::SavePoint outer;
            PlayerPrefs::SetInt("paid", 1);
            // Inside a save point true means only that the request was taken: the count of saves
            // is still 0 further down.
            EXPECT_TRUE(PlayerPrefs::Save());
            {
                PlayerPrefs::SavePoint inner;
                PlayerPrefs::Save();
            }
            // The end of the inner point must neither write nor close the outer one, as bought is
            // still to be set.
            EXPECT_TRUE(PlayerPrefs::InSavePoint());
            EXPECT_EQ(watch.saves, 0);
            PlayerPrefs::SetInt("bought", 1);
        }
        // The two Save calls and the ends of both points come to a single write, made when the
        // outer point is destroyed.
        EXPECT_EQ(watch.saves, 1);
        // Nobody asked for a save inside: the end saves all the same.
        {
            PlayerPrefs::SavePoint point;
            PlayerPrefs::SetInt("paid", 2);
            PlayerPrefs::SetInt("bought", 2);
        }
        EXPECT_EQ(watch.saves, 2);
    }
    EXPECT_FALSE(PlayerPrefs::InSavePoint());
    EXPECT_EQ(savepoints::IntOr(savepoints::ReadFile(dir / "settings.db"), "bought", 0), 2);
    // PlayerPrefs is static state shared with other tests, so it lets go of the temporary folder
    // before that is deleted.
    PlayerPrefs::UseInMemory();
}

// A file of an older game holds the same table (without a version, or of the version before this one):
// it opens with every key and is brought to this version. A file of a newer game is read and never
// rewritten.
TEST(SchemaVersion, AnOlderFileKeepsEveryKeyAndANewerOneIsOnlyRead) {
    for (const int older : {0, SettingsStore::kSchemaVersion - 1}) {
        SCOPED_TRACE(older);
        TempDir dir;
        fs::copy_file(Fixture("settings-v0.db"), dir / "settings.db");
        // The fixture already carries version 0, so only the other round has to stamp a version
        // into its copy.
        if (older != 0) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, fmt::format("PRAGMA user_version = {}", older).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_EQ(UserVersion(dir / "settings.db"), older);
        // Taken before the store opens the file, so that a key lost or altered while the version
        // is raised shows in the comparison at the end.
        const auto before = savepoints::ReadFile(dir / "settings.db");
        ASSERT_EQ(before.size(), 8u);
        LogCapture log;
        auto store = SettingsStore::Open(dir.path());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(store->IsReadOnly());
        EXPECT_EQ(store->GetString("currentMode"), "Star");
        EXPECT_EQ(store->GetInt("unlocked_level_Star_1"), 17);
        EXPECT_EQ(store->GetString("coins"), "G02rtCtC9ZuhpzpgFsFeSw==");
        store->SetInt("num_star_Star_1_17", 2);
        EXPECT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(UserVersion(dir / "settings.db"), SettingsStore::kSchemaVersion);
        auto after = savepoints::ReadFile(dir / "settings.db");
        // Only the key saved above may differ. The fixture must not hold that key itself, or this
        // would leave the result one key short.
        after.erase("num_star_Star_1_17");
        EXPECT_EQ(after, before);
    }
    {
        TempDir dir;
        fs::copy_file(Fixture("settings-v99.db"), dir / "settings.db");
        // Compared byte for byte at the end: a rewrite that kept every value but touched the
        // version or a page would still fail.
        const std::string original = ReadBytes(dir / "settings.db");
        LogCapture log;
        auto store = SettingsStore::Open(dir.path());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(CountLinesWith(log, "progress will not be saved"), 1);
        EXPECT_EQ(CountLinesWith(log, "newer version"), 1);
        EXPECT_TRUE(store->IsReadOnly());
        EXPECT_EQ(store->GetInt("unlocked_level_Classic_0"), 5);
        // The change is accepted in memory although the file is read-only; it is the save that has
        // to report failure.
        store->SetInt("unlocked_level_Classic_0", 6);
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(log.Lines().size(), 1u) << "said once, not at every save point";
        store.reset();
        EXPECT_EQ(ReadBytes(dir / "settings.db"), original);
    }
}

// A read-only data folder or settings file: one line at start, none at the save points after it.
TEST(ReadOnlySettings, SaidOnceAtStartNotAtEverySave) {
    struct Case {
        const char* name;
        mode_t dirMode;
        mode_t fileMode;  // 0: no file
        const char* reason;
    };
    // In each case one thing alone stands in the way. With folder mode 0777 only the file's 0444
    // forbids writing; with 0555 the file could be written, but SQLite cannot create its journal
    // beside it.
    const Case cases[] = {
        {"read-only folder with a file", 0555, 0644, "folder"},
        {"read-only file", 0777, 0444, "read-only"},
        {"read-only folder without a file", 0555, 0, "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        // Lets the child pass through to the data folder when it runs as a user other than the
        // owner of the temporary folder.
        chmod(root.path().c_str(), 0755);
        const fs::path dir = root / "data";
        fs::create_directory(dir);
        if (c.fileMode != 0) {
            // The file is made while the folder can still be written; the modes under test are set
            // only afterwards.
            auto store = SettingsStore::Open(dir);
            store->SetInt("unlocked_level_Classic_0", 5);
            ASSERT_TRUE(store->Save());
            store.reset();
            // The child runs as "nobody" under root: the file is its own, as a player's file is theirs.
            if (geteuid() == 0 && chown((dir / "settings.db").c_str(), 65534, 65534) != 0) FAIL();
            chmod((dir / "settings.db").c_str(), c.fileMode);
        }
        chmod(dir.c_str(), c.dirMode);
        const int status = AsUnprivilegedChild([&] {
            LogCapture log;
            auto store = SettingsStore::Open(dir);
            if (c.fileMode != 0 && store->GetInt("unlocked_level_Classic_0") != 5) return 1;
            // Three changed values and three failed saves, after which the log must still hold
            // only the line from the start.
            for (int i = 0; i < 3; ++i) {
                store->SetInt("unlocked_level_Classic_0", 6 + i);
                if (store->Save()) return 2;
            }
            int code = 0;
            if (log.Lines().size() != 1) code = 3;
            else if (CountLinesWith(log, "progress will not be saved: ") != 1) code = 4;
            else if (CountLinesWith(log, c.reason) != 1) code = 5;
            // The log is captured in the child and would be lost with it, so a failing child
            // prints the lines it saw.
            for (const auto& line : log.Lines())
                if (code != 0) fprintf(stderr, "child: %s\n", line.text.c_str());
            return code;
        });
        EXPECT_EQ(status, 0) << "1 value not read, 2 a save reported done, 3 not one line, 4/5 the wrong line";
        // Without write permission on the folder its entries could not be removed when the
        // temporary folder is cleaned up.
        chmod(dir.c_str(), 0755);
    }
}

namespace {

// Whether this process holds a file descriptor on a path that starts with `prefix`.
bool HoldsFileStartingWith(const std::string& prefix) {
    // Each entry here is a link to an open file under its present name, so a descriptor opened
    // before the rename shows up with the damaged name.
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        // An entry that cannot be read as a link is passed over instead of throwing.
        std::error_code ec;
        const fs::path target = fs::read_symlink(e.path(), ec);
        if (!ec && target.string().starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

// A file that fails the integrity check is moved aside; no connection (and so no handle) stays on it.
TEST(DamagedSettings, NoHandleStaysOnTheMovedAsideFile) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                     " INSERT INTO prefs SELECT 'key_' || i, printf('%0100d', i) FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Scramble a page inside the table's tree: the file still opens, its check fails.
    std::string bytes = ReadBytes(file);
    // With pages of 1024 bytes this means at least five whole pages, so the fourth, which is
    // overwritten next, exists.
    ASSERT_GT(bytes.size(), 6000u);
    // Covers bytes 3080 to 4095: the fourth page except for its first eight bytes. The first page,
    // with the file header and the schema, stays intact, so the file can still be opened.
    for (size_t i = 3 * 1024 + 8; i < 4 * 1024; ++i) bytes[i] = static_cast<char>(i * 37);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    ASSERT_EQ(CountLinesWith(log, "moved it to"), 1) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(store->IsPersistent());
    // Checked while the store is still open, since closing it would also close a handle it had
    // wrongly kept.
    EXPECT_FALSE(HoldsFileStartingWith((dir / "settings.db.damaged-").string()));
}

TEST(DataDirectoryLock, OneHolderAtATimeAndFreeOnceItIsGone) {
    using engine::DataDirectoryLock;
    TempDir dir;
    // Neither folder exists yet, so taking the lock has to create both levels.
    const fs::path data = dir / "nested" / "data";
    DataDirectoryLock::Result result{};
    std::string problem;
    auto first = DataDirectoryLock::TryAcquire(data, result, problem);
    ASSERT_EQ(result, DataDirectoryLock::Result::Locked) << problem;
    ASSERT_NE(first, nullptr);
    // The same process is refused as well, which a lock owned by the process as a whole, such as
    // an fcntl record lock, would not do.
    EXPECT_EQ(DataDirectoryLock::TryAcquire(data, result, problem), nullptr);
    EXPECT_EQ(result, DataDirectoryLock::Result::InUse);

    // Another process sees it held too, and a killed holder frees it.
    EXPECT_EQ(InChild([&] {
                  DataDirectoryLock::Result r{};
                  std::string p;
                  return DataDirectoryLock::TryAcquire(data, r, p) == nullptr && r == DataDirectoryLock::Result::InUse
                             ? 0
                             : 1;
              }, false),
              0);
    // Released before the fork, so that the child can take the lock for itself and inherits no
    // holder from the parent.
    first.reset();
    const pid_t holder = fork();
    if (holder == 0) {
        DataDirectoryLock::Result r{};
        std::string p;
        auto held = DataDirectoryLock::TryAcquire(data, r, p);
        // Keeps the lock held until SIGKILL, which runs no destructor: the lock has to come free
        // by the death of the process alone.
        pause();
        _exit(0);
    }
    for (int i = 0; i < 200; ++i) {
        auto probe = DataDirectoryLock::TryAcquire(data, result, problem);
        if (result == DataDirectoryLock::Result::InUse) break;
        probe.reset();
        usleep(5000);
    }
    EXPECT_EQ(result, DataDirectoryLock::Result::InUse) << "the child never took the lock";
    kill(holder, SIGKILL);
    // Returns once the child is gone, so the next attempt cannot meet a holder that is still
    // dying.
    waitpid(holder, nullptr, 0);
    // The lock obtained here is dropped at the end of the statement, but the result it set remains
    // to be checked.
    EXPECT_NE(DataDirectoryLock::TryAcquire(data, result, problem), nullptr);
    EXPECT_EQ(result, DataDirectoryLock::Result::Locked);
}
