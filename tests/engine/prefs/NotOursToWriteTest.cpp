// Files the game may not write: a newer game's file (whatever it did to the table), a read-only file or
// folder, with or without the journal of a save cut short or a newer game's write-ahead log. The start
// reads them with every byte of the folder as it was; only a journal of our own file is rolled back,
// and a journal that rolls back into damage is set aside with its file before anything is rolled back.
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/SettingsFiles.h"
#include "support/TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;
namespace sf = settingsfiles;

namespace {

constexpr uid_t kNobody = 65534;

int CountLinesWith(const LogCapture& log, std::string_view part) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

bool HasDamagedCopy(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// Enough rows for a change of all of them to overflow a one-page cache, so a save killed half way has
// written pages of the file before its journal could be deleted.
void MakeGameFile(const fs::path& dir) {
    auto store = SettingsStore::Open(dir);
    for (int i = 0; i < 300; ++i) store->SetString("num_text_" + std::to_string(i), std::string(100, 'a' + i % 26));
    store->SetInt("unlocked_level_Classic_0", 5);
    store->SetString("coins", "G02rtCtC9ZuhpzpgFsFeSw==");
    ASSERT_TRUE(store->Save());
}

const std::string kChangeEverything = "UPDATE prefs SET value = 'changed'; INSERT INTO prefs VALUES('extra', 1);";

// Leaves the journal of a save of every row killed half way; the file's bytes then differ from what
// it holds once the journal is rolled back.
void KillASaveHalfWay(const fs::path& file) {
    const std::string before = ReadBytes(file);
    sf::DieInsideATransaction(file, kChangeEverything);
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));
    ASSERT_NE(ReadBytes(file), before) << "no page reached the file before the kill";
}

// As a player's own file is theirs: under root the unprivileged child runs as nobody.
void GiveToThePlayer(const fs::path& path) {
    if (geteuid() == 0 && chown(path.c_str(), kNobody, kNobody) != 0) FAIL() << "chown " << path;
}

}  // namespace

// What a newer game's file holds under key and value is read, whatever else its table gained; the
// file is never written and never taken for damage.
TEST(NewerFile, IsReadWhateverItsTableLooksLikeAndNeverTakenForDamage) {
    struct Case {
        const char* name;
        const char* sql;
        std::map<std::string, int> reads;  // key -> the integer read; -1: absent
    };
    const std::vector<Case> cases = {
        {"a column more",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, changed_at INTEGER);"
         "INSERT INTO prefs VALUES('unlocked_level_Classic_0', 5, 1700000000), ('currentLevel', 3, 0);",
         {{"unlocked_level_Classic_0", 5}, {"currentLevel", 3}}},
        {"a key per profile",
         "CREATE TABLE prefs(key TEXT, profile INTEGER, value, PRIMARY KEY(key, profile));"
         "INSERT INTO prefs VALUES('unlocked_level_Classic_0', 0, 5), ('unlocked_level_Classic_0', 1, 9);",
         {{"unlocked_level_Classic_0", 5}}},
        {"no value column any more",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, amount INTEGER); INSERT INTO prefs VALUES('currentLevel', 3);",
         {{"currentLevel", -1}}},
        {"another table", "CREATE TABLE settings(name TEXT PRIMARY KEY, data BLOB);", {{"currentLevel", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(sf::Exec(dir / "settings.db", std::string(c.sql) + "PRAGMA user_version = 99;"), "");
        const auto before = sf::FolderBytes(dir.path());
        {
            LogCapture log;
            auto store = SettingsStore::Open(dir.path());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
            EXPECT_EQ(CountLinesWith(log, "progress will not be saved: "), 1);
            EXPECT_EQ(CountLinesWith(log, "newer version"), 1) << log.Lines()[0].text;
            EXPECT_TRUE(store->IsReadOnly());
            for (const auto& [key, value] : c.reads) EXPECT_EQ(store->GetInt(key, -1), value) << key;
            store->SetInt("currentLevel", 4);
            EXPECT_FALSE(store->Save());
        }
        EXPECT_EQ(sf::FolderDifference(before, sf::FolderBytes(dir.path())), "");
    }
}

// Each file that is not ours to write, opened by the player (not root, whom no permission binds): the
// values are those of its last completed save, one line says progress will not be saved, and every
// byte of the folder (file, journal, log, its index) is as it was.
TEST(NotOursToWrite, IsReadWithoutAByteOfTheFolderChanging) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> make;
        mode_t dirMode;
        const char* reason;
        std::map<std::string, int> reads;
    };
    const std::map<std::string, int> lastSave = {{"unlocked_level_Classic_0", 5}, {"extra", -1}};
    const std::vector<Case> cases = {
        {"read-only file",
         [](const fs::path& dir) {
             MakeGameFile(dir);
             GiveToThePlayer(dir / "settings.db");
             chmod((dir / "settings.db").c_str(), 0444);
         },
         0755, "is read-only", lastSave},
        {"read-only file with the journal of a save cut short",
         [](const fs::path& dir) {
             MakeGameFile(dir);
             KillASaveHalfWay(dir / "settings.db");
             GiveToThePlayer(dir / "settings.db");
             GiveToThePlayer(dir / "settings.db-journal");
             chmod((dir / "settings.db").c_str(), 0444);
         },
         0755, "is read-only", lastSave},
        {"read-only folder with the journal of a save cut short",
         [](const fs::path& dir) {
             MakeGameFile(dir);
             KillASaveHalfWay(dir / "settings.db");
             GiveToThePlayer(dir / "settings.db");
             GiveToThePlayer(dir / "settings.db-journal");
         },
         0555, "folder", lastSave},
        {"newer file with the journal of a save cut short",
         [](const fs::path& dir) {
             MakeGameFile(dir);
             ASSERT_EQ(sf::Exec(dir / "settings.db", "PRAGMA user_version = 99"), "");
             KillASaveHalfWay(dir / "settings.db");
             GiveToThePlayer(dir / "settings.db");
             GiveToThePlayer(dir / "settings.db-journal");
         },
         0755, "newer version", lastSave},
        {"newer file in WAL mode with its log and the log's index",
         [](const fs::path& dir) {
             // Every commit of the newer game is still in the log: the file alone has no table yet.
             sf::DieWithTheLogOpen(dir / "settings.db",
                                   "PRAGMA journal_mode = WAL; PRAGMA user_version = 99;"
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, changed_at);"
                                   "INSERT INTO prefs VALUES('unlocked_level_Classic_0', 5, 0);");
             ASSERT_GT(fs::file_size(dir / "settings.db-wal"), 0u);
             ASSERT_TRUE(fs::exists(dir / "settings.db-shm"));
             for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) GiveToThePlayer(dir / name);
         },
         0755, "newer version", lastSave},
        {"newer file in WAL mode, its log taken in",
         [](const fs::path& dir) {
             ASSERT_EQ(sf::Exec(dir / "settings.db", "PRAGMA journal_mode = WAL; PRAGMA user_version = 99;"
                                                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, changed_at);"
                                                     "INSERT INTO prefs VALUES('unlocked_level_Classic_0', 5, 0);"),
                       "");
             ASSERT_FALSE(fs::exists(dir / "settings.db-wal"));
             GiveToThePlayer(dir / "settings.db");
         },
         0755, "newer version", lastSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        chmod(root.path().c_str(), 0755);
        const fs::path dir = root / "data";
        fs::create_directory(dir);
        c.make(dir);
        if (HasFatalFailure()) return;
        GiveToThePlayer(dir);
        chmod(dir.c_str(), c.dirMode);
        const auto before = sf::FolderBytes(dir);

        const int status = childprocess::ExitStatus(
            [&] {
                LogCapture log;
                auto store = SettingsStore::Open(dir);
                int code = 0;
                for (const auto& [key, value] : c.reads)
                    if (store->GetInt(key, -1) != value) code = 1;
                if (code == 0 && !store->IsReadOnly()) code = 2;
                store->SetInt("unlocked_level_Classic_0", 6);
                if (code == 0 && store->Save()) code = 3;
                if (code == 0 && (log.Lines().size() != 1 || CountLinesWith(log, "progress will not be saved: ") != 1))
                    code = 4;
                if (code == 0 && CountLinesWith(log, c.reason) != 1) code = 5;
                for (const auto& line : log.Lines())
                    if (code != 0) fprintf(stderr, "child: %s\n", line.text.c_str());
                return code;
            },
            true);
        EXPECT_EQ(status, 0) << "1 a value not from the last save, 2 not read-only, 3 a save done, 4/5 the wrong line";
        chmod(dir.c_str(), 0755);
        EXPECT_EQ(sf::FolderDifference(before, sf::FolderBytes(dir)), "");
        EXPECT_FALSE(HasDamagedCopy(dir));
    }
}

// The journal of our own file's save cut short is rolled back in place, as SQLite does: the values of
// the last completed save, nothing set aside, nothing said. The copy judged first goes to the data
// folder for a moment when the temporary folder cannot take it, and leaves nothing there.
TEST(OwnJournal, IsRolledBackInPlaceAndTheFileIsUsedAsBefore) {
    for (const char* tmpdir : {static_cast<const char*>(nullptr), "/nonexistent/tmp"}) {
        SCOPED_TRACE(tmpdir != nullptr ? tmpdir : "the system's temporary folder");
        TempDir dir;
        MakeGameFile(dir.path());
        KillASaveHalfWay(dir / "settings.db");
        const char* previous = std::getenv("TMPDIR");
        const std::string kept = previous != nullptr ? previous : "";
        if (tmpdir != nullptr) setenv("TMPDIR", tmpdir, 1);
        LogCapture log;
        auto store = SettingsStore::Open(dir.path());
        if (previous != nullptr) setenv("TMPDIR", kept.c_str(), 1);
        else unsetenv("TMPDIR");
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        EXPECT_FALSE(store->IsReadOnly());
        EXPECT_EQ(store->GetInt("unlocked_level_Classic_0"), 5);
        EXPECT_EQ(store->GetString("num_text_7"), std::string(100, 'h'));
        EXPECT_FALSE(store->HasKey("extra"));
        EXPECT_EQ(sf::FolderDifference({{"settings.db", ""}}, sf::FolderBytes(dir.path())), "settings.db: changed\n");
        store->SetInt("unlocked_level_Classic_0", 6);
        ASSERT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("unlocked_level_Classic_0"), 6);
    }
}

// A journal whose rollback would write a damaged page: the file and its journal are set aside with the
// bytes they had, not with the result of a rollback, and the game starts on a fresh file.
TEST(DamagedJournal, IsSetAsideWithItsFileBeforeAnythingIsRolledBack) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    MakeGameFile(dir.path());
    KillASaveHalfWay(file);
    sf::DamageFirstJournalPage(file.string() + "-journal");
    const std::string fileBytes = ReadBytes(file);
    const std::string journalBytes = ReadBytes(file.string() + "-journal");
    {
        LogCapture log;
        auto store = SettingsStore::Open(dir.path());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("moved it to"), std::string::npos) << log.Lines()[0].text;
        EXPECT_FALSE(store->HasKey("unlocked_level_Classic_0"));
        store->SetInt("unlocked_level_Classic_0", 1);
        ASSERT_TRUE(store->Save());
    }
    fs::path aside;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (const std::string name = e.path().filename().string();
            name.starts_with("settings.db.damaged-") && !name.ends_with("-journal"))
            aside = e.path();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(aside), fileBytes);
    EXPECT_EQ(ReadBytes(aside.string() + "-journal"), journalBytes);
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("unlocked_level_Classic_0"), 1);
}
