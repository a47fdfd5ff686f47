// A fresh settings file in a temporary data directory, fixed crypto salts and a fixed clock per test.
#pragma once

#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// The salts the shipped settings file holds; the known ciphertexts in the tests were made with them.
inline constexpr int kShippedPasswordSalt = 1513774505;
inline constexpr const char* kShippedDerivationSalt = "63c3318292647dc9308fe5d1c5";

inline nlohmann::json TestSettings() {
    return {{"cryptoPasswordSalt", kShippedPasswordSalt},
            {"cryptoKeyDerivationSalt", kShippedDerivationSalt},
            {"skipLevelCost", 20},
            {"rewardedVideoAmount", 10},
            {"modeCompleteReward", 100},
            {"facebookPageID", "glidemarble"}};
}

// Whether a captured line of this level contains `part`.
inline bool LogHas(const engine::LogCapture& log, engine::LogLevel level, std::string_view part) {
    for (const auto& l : log.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-playerdata-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::PlayerPrefs::Open(dir_);
        GameSettings::Set(TestSettings());
        CPlayerPrefs::useRijndael(true);
        CUtils::SetTimeSource([this] { return now_; });
        CurrencyController::onBalanceChanged.Clear();
        CurrencyController::onBallanceIncreased.Clear();
    }
    void TearDown() override {
        CurrencyController::onBalanceChanged.Clear();
        CurrencyController::onBallanceIncreased.Clear();
        CUtils::SetTimeSource({});
        CPlayerPrefs::useRijndael(true);
        engine::PlayerPrefs::Close();
        GameSettings::Load(GameSettings::DefaultPath());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Closes the settings (saving them) and opens the same file again, as a restart does.
    void Restart() {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(dir_);
    }

    // What the settings file itself holds for `key` right now, read past the store's memory: the
    // value as text and its SQLite type ("integer", "text"); nullopt when the row is absent.
    std::optional<std::pair<std::string, std::string>> OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        const std::string file = (dir_ / "settings.db").string();
        std::optional<std::pair<std::string, std::string>> result;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value, typeof(value) FROM prefs WHERE key = ?", -1, &st, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW)
                    result = std::pair{std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                                       std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))};
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return result;
    }

    std::filesystem::path dir_;
    double now_ = 1'700'000'000.25;  // local seconds since 1970 that CUtils::GetCurrentTime reports
};
