// Damage that SQLite's quick check does not see: a key index that no longer matches its table. The
// files are real settings files with one index entry changed; the store sets them aside at the start,
// or at the save that finds them damaged, and the next save reads back at the next start.
#include "support/FileBytes.h"
#include "support/SettingsFiles.h"
#include "support/TempDir.h"

#include "engine/platform/Log.h"
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::LogCapture;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;
namespace sf = settingsfiles;

namespace {

// A save through plain SQLite, as the store makes it.
const std::string kSaveCoins =
    "INSERT INTO prefs(key, value) VALUES('coins', 'saved') ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// Rows of the table itself: through the index, a row it lost track of would not be counted.
const std::string kCoinsRows = "SELECT count(*) FROM prefs NOT INDEXED WHERE key = 'coins'";

// A file as the game leaves it after a first win: a few progress keys and an enciphered balance, which
// is not the first row (the first row's rowid is stored as a constant, without bytes to change).
void MakeSettingsFile(const fs::path& dir) {
    auto store = SettingsStore::Open(dir);
    store->SetString("achievement_first_win", "wNSRiELdU+neR1HClLY4OFahBfmVfF");
    store->SetInt("best_move_Classic_0_0", 1);
    store->SetString("coins", "jKa/4/TgfmdbBRceu6fkRQ==");
    store->SetInt("continue_play_level", 1);
    store->SetString("currentMode", "Classic");
    store->SetInt("unlocked_level_Classic_0", 1);
    ASSERT_TRUE(store->Save());
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("settings.db.damaged-")) found.push_back(e.path());
    return found;
}

int Differences(const std::string& a, const std::string& b) {
    int n = a.size() == b.size() ? 0 : 1000;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    int bytesChanged;
    // What a save through SQLite does to a copy of the damaged file: the fault that goes unseen.
    std::function<void(const fs::path&)> showTheFault;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"the index entry of coins names no row",
         [](const fs::path& f) { sf::PointIndexEntryPastTheTable(f, "coins"); }, 1,
         [](const fs::path& copy) {
             EXPECT_NE(sf::Exec(copy, kSaveCoins).find("database disk image is malformed"), std::string::npos);
         }},
        {"the index entry of coins reads coinz",
         [](const fs::path& f) { sf::ChangeLastByteOfIndexEntry(f, "coins", 'z'); }, 1,
         [](const fs::path& copy) {
             EXPECT_EQ(sf::Exec(copy, kSaveCoins), "");
             EXPECT_EQ(sf::Query(copy, kCoinsRows), "2");
         }},
    };
    return damages;
}

}  // namespace

TEST(HiddenDamage, AnIndexThatNoLongerMatchesItsTableIsSetAsideAtTheStartAndTheNextSaveReadsBack) {
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        TempDir dir;
        const fs::path file = dir / "settings.db";
        MakeSettingsFile(dir.path());
        const std::string good = ReadBytes(file);
        d.make(file);
        const std::string damaged = ReadBytes(file);
        ASSERT_EQ(Differences(good, damaged), d.bytesChanged);

        // The damage is of the kind the quick check passes, and plain saves go wrong on it.
        EXPECT_EQ(sf::Query(file, "PRAGMA quick_check"), "ok");
        EXPECT_NE(sf::Query(file, "PRAGMA integrity_check"), "ok");
        fs::copy_file(file, dir / "probe.db");
        d.showTheFault(dir / "probe.db");
        fs::remove(dir / "probe.db");

        {
            LogCapture log;
            auto store = SettingsStore::Open(dir.path());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find("integrity check"), std::string::npos) << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find("moved it to"), std::string::npos) << log.Lines()[0].text;
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_FALSE(store->HasKey("coins"));
            store->SetString("coins", "55 gems");
            ASSERT_TRUE(store->Save());
        }
        const auto copies = DamagedCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), damaged);

        LogCapture log;
        auto reopened = SettingsStore::Open(dir.path());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        EXPECT_EQ(reopened->GetString("coins"), "55 gems");
        EXPECT_EQ(sf::Query(file, kCoinsRows), "1");
        EXPECT_EQ(DamagedCopies(dir.path()).size(), 1u);
    }
}

// Damage that comes while the game runs (another writer, the disk) is found by the save it breaks: the
// file is set aside there and everything the store holds is written into a new one, instead of that
// save and every later one failing.
TEST(HiddenDamage, ASaveThatFindsTheFileDamagedSetsItAsideAndWritesEverythingAnew) {
    TempDir dir;
    const fs::path file = dir / "settings.db";
    MakeSettingsFile(dir.path());
    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->IsPersistent());

    sf::PointIndexEntryPastTheTable(file, "coins");
    sf::CountAChange(file);
    const std::string damaged = ReadBytes(file);
    store->SetString("coins", "55 gems");
    store->DeleteKey("best_move_Classic_0_0");
    {
        LogCapture log;
        EXPECT_TRUE(store->Save());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("malformed"), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("wrote every setting into a new file"), std::string::npos);
    }
    EXPECT_FALSE(store->HasUnsavedChanges());
    store->SetInt("continue_play_level", 2);
    EXPECT_TRUE(store->Save());
    store.reset();

    const auto copies = DamagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), damaged);
    LogCapture log;
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    EXPECT_EQ(reopened->GetString("coins"), "55 gems");
    EXPECT_EQ(reopened->GetString("achievement_first_win"), "wNSRiELdU+neR1HClLY4OFahBfmVfF");
    EXPECT_EQ(reopened->GetString("currentMode"), "Classic");
    EXPECT_EQ(reopened->GetInt("unlocked_level_Classic_0"), 1);
    EXPECT_EQ(reopened->GetInt("continue_play_level"), 2);
    EXPECT_FALSE(reopened->HasKey("best_move_Classic_0_0"));
}
