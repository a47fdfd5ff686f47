// Enciphered values that cannot be read are never written over unseen: a damaged value is set aside
// before the first write, and values written under other salts are not re-enciphered under new ones.
#include "PlayerDataFixture.h"

#include "engine/platform/Log.h"

#include <string>
#include <vector>

using engine::PlayerPrefs;

namespace {

class UnreadableValuesTest : public PlayerDataTest {
protected:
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
