// The real binary over settings files it must not lose: one damaged where SQLite's quick check does not
// look (its key index no longer matches its table) is set aside, the run plays on a fresh one, and what
// that run saved is what the next start reads; a newer game's file, with the journal of a save cut
// short or with its write-ahead log, is read and keeps every byte.
#include "GameProcess.h"
#include "support/FileBytes.h"
#include "support/SettingsFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace sf = settingsfiles;

const std::string kGame = GLIDE_MARBLE_BINARY;

// One level won by autoplay from the stored continue position; its level line, or the run's stderr.
std::string PlayOneLevel(const e2e::TempDir& data, std::string* err = nullptr) {
    const auto run = e2e::RunProcess({kGame, "--headless", "--autoplay", "1", "--mode", "Classic", "--data-dir", data.path()});
    if (err != nullptr) *err = run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto lines = e2e::Lines(run.out);
    return lines.empty() ? "(no level line) " + run.err : lines[0].substr(0, lines[0].find(' '));
}

TEST(SettingsDamage, TheGameSetsADamagedIndexAsideAndTheNextStartReadsWhatItSaved) {
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Damage> damages = {
        // Every save of the balance would fail with "database disk image is malformed".
        {"the index entry of coins names no row", [](const fs::path& f) { sf::PointIndexEntryPastTheTable(f, "coins"); }},
        // Every save of the balance would add a row that the next start does not read.
        {"the index entry of coins reads coinz", [](const fs::path& f) { sf::ChangeLastByteOfIndexEntry(f, "coins", 'z'); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        e2e::TempDir data;
        const fs::path file = data.File("settings.db");
        ASSERT_EQ(PlayOneLevel(data), "Classic/0/0");
        ASSERT_EQ(sf::Query(file, "SELECT count(*) FROM prefs WHERE key = 'coins'"), "1") << "the first win pays gems";
        d.make(file);
        ASSERT_EQ(sf::Query(file, "PRAGMA quick_check"), "ok");
        const std::string damaged = ReadBytes(file);

        // The file is set aside: the run starts fresh, at the first level again.
        std::string err;
        EXPECT_EQ(PlayOneLevel(data, &err), "Classic/0/0");
        EXPECT_NE(err.find("moved it to"), std::string::npos) << err;
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(data.path()))
            if (e.path().filename().string().starts_with("settings.db.damaged-")) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);

        // What that run saved is read by the next start: it continues at the following level.
        EXPECT_EQ(PlayOneLevel(data, &err), "Classic/0/1");
        EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
        EXPECT_EQ(sf::Query(file, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(sf::Query(file, "SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'coins'"), "1");
    }
}

// The settings file with whatever lies beside it; the game's lock and notification files are its own.
std::map<std::string, std::string> SettingsFiles(const fs::path& dir) {
    auto files = sf::FolderBytes(dir);
    std::erase_if(files, [](const auto& f) { return !f.first.starts_with("settings.db"); });
    return files;
}

TEST(SettingsDamage, ANewerGamesFileIsPlayedFromAndKeepsEveryByte) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* leftBeside;
    };
    const std::vector<Case> cases = {
        {"with the journal of a save cut short",
         [](const fs::path& f) {
             ASSERT_EQ(sf::Exec(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, changed_at);"
                                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
                                   " INSERT INTO prefs SELECT 'num_text_' || i, printf('%0100d', i), 0 FROM n;"
                                   "INSERT INTO prefs VALUES('continue_play_mode', 'Classic', 0),"
                                   " ('continue_play_world', 0, 0), ('continue_play_level', 4, 0);"
                                   "PRAGMA user_version = 99;"),
                       "");
             const std::string committed = ReadBytes(f);
             sf::DieInsideATransaction(f, "UPDATE prefs SET value = 9 WHERE key = 'continue_play_level';"
                                          "UPDATE prefs SET value = 'x';");
             ASSERT_NE(ReadBytes(f), committed) << "no page reached the file before the kill";
         },
         "settings.db-journal"},
        {"in WAL mode with its log",
         [](const fs::path& f) {
             sf::DieWithTheLogOpen(f, "PRAGMA journal_mode = WAL; PRAGMA user_version = 99;"
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, changed_at);"
                                      "INSERT INTO prefs VALUES('continue_play_mode', 'Classic', 0),"
                                      " ('continue_play_world', 0, 0), ('continue_play_level', 4, 0);");
         },
         "settings.db-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir data;
        c.make(data.File("settings.db"));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(fs::exists(data.File(c.leftBeside)));
        const auto before = SettingsFiles(data.path());
        std::string err;
        // The newer game's progress is played from (its last completed save, level 4) and never written.
        EXPECT_EQ(PlayOneLevel(data, &err), "Classic/0/4");
        EXPECT_NE(err.find("progress will not be saved"), std::string::npos) << err;
        EXPECT_NE(err.find("newer version"), std::string::npos) << err;
        EXPECT_EQ(sf::FolderDifference(before, SettingsFiles(data.path())), "");
        EXPECT_EQ(PlayOneLevel(data), "Classic/0/4");
    }
}

}  // namespace
