// game_settings.json as a user may leave it: numbers no int can hold, text the JSON reader refuses, and
// something that is no file.
#include "PlayerDataFixture.h"
#include "support/ChildProcess.h"
#include "support/FileKinds.h"

#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/GameConfig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace {

// Something that is no file in the settings file's place (a FIFO would hold an ordinary open for
// ever): one line with the reason, and the built-in fallbacks.
TEST_F(SettingsFileReadingTest, WhatIsNoFileInItsPlaceIsOneLineAndTheFallbacks) {
    using testsupport::FileKind;
    for (FileKind kind : {FileKind::Directory, FileKind::Fifo, FileKind::LinkLoop, FileKind::DanglingLink}) {
        SCOPED_TRACE(testsupport::Name(kind));
        const auto file = dir_ / "game_settings.json";
        ASSERT_EQ(testsupport::MakeFileKind(kind, file), "");
        const int status = childprocess::ExitStatus([&] {
            alarm(10);
            engine::LogCapture log;
            if (GameSettings::Load(file)) return 1;
            if (!GameSettings::Get().empty()) return 2;
            if (log.Lines().size() != 1 || log.Lines()[0].text.find(file.string()) == std::string::npos) return 3;
            return 0;
        });
        EXPECT_EQ(status, 0) << "1 loaded, 2 not the fallbacks, 3 not one line naming the file, 101 an exception, 200 blocked";
    }
}

}  // namespace
