// The real binary over settings files changed between runs the way a damaged file or an SQLite shell
// leaves them: a damaged achievement record, a clear balance, a star count no game writes.
#include "GameProcess.h"
#include "support/Deciphered.h"
#include "support/SavePoints.h"

#include "services/achievements/Achievements.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using savepoints::Deciphered;

const std::string kGame = GLIDE_MARBLE_BINARY;

class StoredValues : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameSettings::Load(GameSettings::DefaultPath())); }

    // One won Classic level from the stored position, as the player's next run.
    e2e::ProcessResult WinOne() {
        return e2e::RunProcess({kGame, "--headless", "--autoplay", "1", "--mode", "Classic", "--data-dir", data.path()});
    }
    // A run that only creates the settings file.
    void FirstStart() {
        ASSERT_EQ(e2e::RunProcess({kGame, "--headless", "--frames", "1", "--data-dir", data.path()}).exitCode, 0);
    }
    // Runs one statement on the settings file between two runs, with `text` bound to ?1 when given.
    void Edit(const std::string& sql, const std::optional<std::string>& text = std::nullopt) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(data.File("settings.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        if (text) sqlite3_bind_text(st, 1, text->c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    savepoints::Snapshot File() const { return savepoints::ReadFile(data.File("settings.db")); }

    static int Balance(const savepoints::Snapshot& file) {
        const auto coins = Deciphered(file, "coins");
        return coins ? std::stoi(*coins) : CurrencyController::DEFAULT_CURRENCY;
    }
    static std::optional<Tarnwick::Achievement> Stored(const savepoints::Snapshot& file, const std::string& id) {
        const auto record = Deciphered(file, Tarnwick::Achievements::kKeyPrefix + id);
        if (!record) return std::nullopt;
        return Tarnwick::Achievements::ParseAchievement(std::string_view(*record));
    }
    // Gems the stored "received" flags account for.
    static int Received(const savepoints::Snapshot& file) {
        int sum = 0;
        for (const auto& [key, value] : file) {
            if (!key.starts_with(Tarnwick::Achievements::kKeyPrefix) || key.find('.') != std::string::npos) continue;
            const auto a = Stored(file, key.substr(std::string(Tarnwick::Achievements::kKeyPrefix).size()));
            if (a && a->reward.received) sum += a->reward.number;
        }
        return sum;
    }
    // The values set aside for `key`.
    static std::vector<savepoints::Value> Aside(const savepoints::Snapshot& file, const std::string& key) {
        std::vector<savepoints::Value> found;
        for (const auto& [k, value] : file)
            if (k.starts_with(key + ".unreadable-")) found.push_back(value);
        return found;
    }

    e2e::TempDir data;
};

// The first win pays "first_win" and "perfect_1"; with one character of the stored "first_win" record
// changed, the next win used to pay it again (20 gems became 25).
TEST_F(StoredValues, ADamagedAchievementRecordIsNotPaidAgain) {
    ASSERT_EQ(WinOne().exitCode, 0);
    const auto first = File();
    const int paid = Balance(first);
    ASSERT_GT(paid, CurrencyController::DEFAULT_CURRENCY);
    auto stored = std::get<std::string>(first.at("achievement_first_win"));
    stored[stored.size() - 3] = stored[stored.size() - 3] == 'Q' ? 'R' : 'Q';
    Edit("UPDATE prefs SET value = ?1 WHERE key = 'achievement_first_win'", stored);

    const auto run = WinOne();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("\"first_win\" cannot be read"), std::string::npos) << run.err;
    const auto second = File();
    EXPECT_EQ(Balance(second), paid);
    EXPECT_EQ(Balance(second), CurrencyController::DEFAULT_CURRENCY + Received(second));
    const auto record = Stored(second, "first_win");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->reward.received);
    EXPECT_EQ(Aside(second, "achievement_first_win"), std::vector<savepoints::Value>{stored});
}

// "UPDATE prefs SET value = 99999 WHERE key = 'coins'" used to be the balance (99999 + 20 = 100019).
TEST_F(StoredValues, AClearBalanceIsRefusedAndKeptAside) {
    FirstStart();
    Edit("INSERT OR REPLACE INTO prefs (key, value) VALUES ('coins', 99999)");
    const auto run = WinOne();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("\"coins\" holds an integer in the clear"), std::string::npos) << run.err;
    const auto file = File();
    EXPECT_EQ(Balance(file), CurrencyController::DEFAULT_CURRENCY + Received(file));
    EXPECT_GT(Received(file), 0) << "the win paid nothing; the test looked at nothing";
    EXPECT_EQ(Aside(file, "coins"), std::vector<savepoints::Value>{std::int64_t{99999}});
}

// A star count of -2147483648 before the win: the gain 3 - previous ran past the int range, and the
// stars achievement lost its three steps.
TEST_F(StoredValues, AStarCountNoGameWritesCountsAsNone) {
    FirstStart();
    Edit("INSERT OR REPLACE INTO prefs (key, value) VALUES ('num_star_Classic_0_0', -2147483648)");
    const auto run = WinOne();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.out.find("Classic/0/0 "), std::string::npos) << run.out;
    ASSERT_NE(run.out.find("stars=3"), std::string::npos) << run.out;
    const auto file = File();
    EXPECT_EQ(savepoints::IntOr(file, "num_star_Classic_0_0", -1), 3);
    const auto stars = Stored(file, "stars_30");
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->currentStep, 3);
}

}  // namespace
