// Enciphered values that cannot be read are never written over unseen: a damaged value is set aside
// before the first write, and values written under other salts are not re-enciphered under new ones.
#include "PlayerDataFixture.h"

#include "engine/platform/Log.h"

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using engine::PlayerPrefs;

namespace {

class UnreadableValuesTest : public PlayerDataTest {
protected:
    // The rows of the settings file that hold a set-aside copy of `key`: key, then value and type.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> SideRowsOnDisk(const std::string& key) const {
        std::vector<std::pair<std::string, std::pair<std::string, std::string>>> rows;
        sqlite3* db = nullptr;
        const std::string file = (dir_ / "settings.db").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key FROM prefs WHERE substr(key, 1, length(?1)) = ?1", -1, &st,
                                   nullptr) == SQLITE_OK) {
                const std::string prefix = key + ".unreadable-";
                sqlite3_bind_text(st, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const std::string k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    rows.emplace_back(k, *OnDisk(k));
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return rows;
    }
    // The keys that hold a set-aside copy of `key`.
    static std::vector<std::string> SideKeys(const std::string& key) {
        std::vector<std::string> found;
        for (const auto& [k, text] : PlayerPrefs::Store().TextValues())
            if (k.starts_with(key + ".unreadable-")) found.emplace_back(k);
        return found;
    }
};

// A damaged balance reads as the default; the credit that follows writes default + amount, and the
// damaged text moves to a side key in the same save, said once.
TEST_F(UnreadableValuesTest, ADamagedValueIsKeptBesideBeforeItsFirstOverwrite) {
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"edited bytes", "G02rtCtC9Zuh!zpgFsFeSw=="},
        {"a plain number", "999"},
        {"a text that is no whole number", "jUAC5Hhjp7vKwI5gnBfHIw=="},  // "1.5x" under "coins"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("coins", c.stored);
        ASSERT_TRUE(PlayerPrefs::Save());
        engine::LogCapture log;
        CurrencyController::CreditBalance(5);
        EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY + 5);
        const auto side = SideKeys("coins");
        ASSERT_EQ(side.size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetString(side[0]), c.stored);
        EXPECT_EQ(OnDisk(side[0]), (std::pair<std::string, std::string>{c.stored, "text"})) << "saved with the credit";
        EXPECT_EQ(LogHas(log, engine::LogLevel::Warning, side[0]), true);
        // Readable now: later writes set nothing aside and say nothing.
        engine::LogCapture later;
        CurrencyController::CreditBalance(1);
        EXPECT_EQ(SideKeys("coins").size(), 1u);
        EXPECT_TRUE(later.Lines().empty());
    }
    // A value that reads is never copied.
    PlayerPrefs::DeleteAll();
    CPlayerPrefs::SetString("name", "宝石");
    CPlayerPrefs::SetString("name", "ok");
    EXPECT_TRUE(SideKeys("name").empty());
}

// An integer in the clear under an enciphered key is what anyone writes with an SQLite shell
// ("UPDATE prefs SET value = 99999 WHERE key = 'coins'"). It is no value of ours: every kind of read
// gives its default (one line each), and the first write sets the integer aside, exactly as stored.
TEST_F(UnreadableValuesTest, AClearIntegerWhereAnEncipheredValueBelongsIsRefused) {
    const struct {
        const char* key;
        int stored;
        std::function<std::string()> read;  // what the game reads, as text
        std::string expected;
        std::function<void()> write;  // the game's next write of the key
    } cases[] = {
        {"coins", 99999, [] { return std::to_string(CurrencyController::GetBalance()); },
         std::to_string(CurrencyController::DEFAULT_CURRENCY), [] { CurrencyController::CreditBalance(20); }},
        {"coins", std::numeric_limits<int>::min(), [] { return std::to_string(CurrencyController::GetBalance()); },
         std::to_string(CurrencyController::DEFAULT_CURRENCY), [] { CurrencyController::CreditBalance(20); }},
        {"buy_item", 1, [] { return std::to_string(CUtils::IsBuyItem()); }, "0", [] { CUtils::SetBuyItem(); }},
        {"note", 7, [] { return CPlayerPrefs::GetString("note", "none"); }, "none",
         [] { CPlayerPrefs::SetString("note", "x"); }},
        {"big", 5, [] { return std::to_string(CPlayerPrefs::GetLong("big", -1)); }, "-1",
         [] { CPlayerPrefs::SetLong("big", 1); }},
        {"ratio", 3, [] { return fmt::format("{}", CPlayerPrefs::GetFloat("ratio", 0.5f)); }, "0.5",
         [] { CPlayerPrefs::SetFloat("ratio", 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} = {}", c.key, c.stored));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.stored);
        Restart();  // read back from the file
        ASSERT_EQ(OnDisk(c.key), (std::pair<std::string, std::string>{std::to_string(c.stored), "integer"}));
        {
            engine::LogCapture log;
            EXPECT_EQ(c.read(), c.expected);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text,
                      fmt::format("Setting \"{}\" holds an integer in the clear where an enciphered value belongs; "
                                  "using the default",
                                  c.key));
        }
        engine::LogCapture log;
        c.write();
        ASSERT_TRUE(PlayerPrefs::Save());
        // The side copy keeps the integer as an integer, saved with the write.
        const auto aside = SideRowsOnDisk(c.key);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].second, (std::pair<std::string, std::string>{std::to_string(c.stored), "integer"}));
        EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, aside[0].first));
        EXPECT_NE(PlayerPrefs::Store().FindString(c.key), nullptr) << "enciphered now";
    }
    // The balance case of the field: 99999 stored in the clear, then a 20-gem credit, gives 30, not 100019.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("coins", 99999);
    Restart();
    CurrencyController::CreditBalance(20);
    Restart();
    EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY + 20);
}

// Other salts in the settings file make every stored value unreadable. Writing would re-encipher the
// player's values under the new salts and lose the old ones for good: writes are refused, said once,
// and with the old salts back everything reads and writes again.
TEST_F(UnreadableValuesTest, ChangedSaltsRefuseEncipheredWritesUntilTheyAreBack) {
    CurrencyController::SetBalance(42);
    CPlayerPrefs::SetBool("buy_item", true);
    Restart();
    const std::string storedCoins = PlayerPrefs::GetString("coins");

    nlohmann::json other = TestSettings();
    other["cryptoPasswordSalt"] = kShippedPasswordSalt + 1;
    GameSettings::Set(other);
    {
        engine::LogCapture log;
        EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
        log.Clear();
        CurrencyController::CreditBalance(5);
        EXPECT_FALSE(CPlayerPrefs::SetInt("coins", 1));
        EXPECT_FALSE(CPlayerPrefs::SetString("achievement_first_win", "{}"));
        EXPECT_EQ(PlayerPrefs::GetString("coins"), storedCoins);
        EXPECT_FALSE(PlayerPrefs::HasKey("achievement_first_win"));
        EXPECT_TRUE(SideKeys("coins").empty());
        int lines = 0;
        for (const auto& l : log.Lines()) lines += l.text.find("salts") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1);
    }
    GameSettings::Set(TestSettings());
    EXPECT_EQ(CurrencyController::GetBalance(), 42);
    CurrencyController::CreditBalance(1);
    EXPECT_EQ(CurrencyController::GetBalance(), 43);

    // A fresh store has nothing to protect: its first write sets the check up.
    PlayerPrefs::DeleteAll();
    GameSettings::Set(other);
    EXPECT_TRUE(CPlayerPrefs::SetInt("coins", 7));
    EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 7);
}

// Only the check value damaged: the other values still read, so writes go on and the check is renewed.
TEST_F(UnreadableValuesTest, ADamagedCheckValueAloneDoesNotStopWrites) {
    CurrencyController::SetBalance(42);
    PlayerPrefs::SetString("cplayerprefs_check", "damaged");
    engine::LogCapture log;
    EXPECT_TRUE(CPlayerPrefs::SetInt("coins", 43));
    EXPECT_EQ(CurrencyController::GetBalance(), 43);
    EXPECT_NE(PlayerPrefs::GetString("cplayerprefs_check"), "damaged");
}

}  // namespace
