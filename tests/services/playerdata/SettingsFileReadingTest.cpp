// game_settings.json as a user may leave it: numbers no int can hold and text the JSON reader refuses.
#include "PlayerDataFixture.h"

#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/GameConfig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

using SettingsFileReadingTest = PlayerDataTest;

TEST_F(SettingsFileReadingTest, AWholeNumberPastTheIntRangeFallsBackWhetherSignedOrNot) {
    // 18446744073709551615 read as signed is -1, which is in range: it used to become a cost of -1.
    for (const char* number : {"18446744073709551615", "18446744073709551596", "4294967316", "-2147483649"}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(GameSettings::LoadText(fmt::format(R"({{"skipLevelCost": {}, "rewardedVideoAmount": 3}})", number), "t.json"));
        engine::LogCapture log;
        EXPECT_EQ(GameSettings::GetInt("skipLevelCost", 20), 20);
        EXPECT_EQ(GameConfig::FromSettings().skipLevelCost, GameConfig::kShippedSkipLevelCost);
        EXPECT_EQ(GameConfig::FromSettings().rewardedVideoAmount, 3);
        EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "skipLevelCost"));
    }
    ASSERT_TRUE(GameSettings::LoadText(R"({"skipLevelCost": 2147483647})", "t.json"));
    EXPECT_EQ(GameSettings::GetInt("skipLevelCost", 20), 2147483647);
}

TEST_F(SettingsFileReadingTest, ASaltPastTheIntRangeIsUnusableNotWrappedRound) {
    nlohmann::json settings = TestSettings();
    settings["cryptoPasswordSalt"] = std::numeric_limits<std::uint64_t>::max();
    GameSettings::Set(settings);
    engine::LogCapture log;
    EXPECT_FALSE(VRN::CryptoPlayerPrefs::Helper::Ready());
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "cryptoPasswordSalt"));
}

TEST_F(SettingsFileReadingTest, ANumberTooLargeForADoubleMakesTheFileUnreadableWithOneLine) {
    const auto file = dir_ / "game_settings.json";
    std::ofstream(file) << R"({"skipLevelCost": 20, "rewardedVideoAmount": 1E400})";
    engine::LogCapture log;
    EXPECT_FALSE(GameSettings::Load(file));
    EXPECT_TRUE(GameSettings::Get().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "is not valid JSON"));
}

}  // namespace
