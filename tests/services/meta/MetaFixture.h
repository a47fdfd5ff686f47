// A fresh settings file, fixed crypto salts, a fixed device clock and an engine per test.
#pragma once

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/GameSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

// Gives each test its own temporary directory with a settings store, fixed cipher settings, a
// device time the test controls and an engine stepped by a manual clock. SetUp opens the store
// before it builds the engine, and TearDown destroys clock and engine before it closes the store
// and deletes the directory. Derived fixtures change now_ to move the device time and call Restart
// to read the settings back from the file.
inline nlohmann::json MetaTestSettings() {
    return {{"cryptoPasswordSalt", 1513774505}, {"cryptoKeyDerivationSalt", "635cdbbe3a967968b1c962f3bf"}};
}

inline int LogCount(const engine::LogCapture& log, engine::LogLevel level, std::string_view part) {
    int n = 0;
    for (const auto& l : log.Lines())
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

class MetaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gm-meta-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in place, so pattern holds the real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::PlayerPrefs::Open(dir_);
        GameSettings::Set(MetaTestSettings());
        CPlayerPrefs::useRijndael(true);
        // The lambda reads now_ at each call, so changing the field moves the time at once. It
        // captures this, which is why TearDown replaces the source.
        CUtils::SetTimeSource([this] { return now_; });
        CurrencyController::onBalanceChanged.Clear();
        CurrencyController::onBallanceIncreased.Clear();
        engine_ = std::make_unique<engine::Engine>();
        engine_->Service<engine::AssetLoader>().Configure(GM_ASSET_DIR, dir_);
        clock_ = std::make_unique<engine::ManualClock>(*engine_);
    }
    void TearDown() override {
        clock_.reset();
        engine_.reset();
        CUtils::SetTimeSource({});
        engine::PlayerPrefs::Close();
        GameSettings::Set(MetaTestSettings());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Saves and reopens the settings file, as a new run of the game does.
    void Restart() {
        // Engine and clock keep running here, so services already created keep what they hold in
        // memory.
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(dir_);
    }

    std::filesystem::path dir_;
    double now_ = 1'700'000'000.5;  // the device's local seconds since 1970
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::ManualClock> clock_;
};
