// Flags, action times with an injected clock, the timed-action components and the tuning record.
#include "PlayerDataFixture.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/DayAction.h"
#include "services/playerdata/DevelopmentOnly.h"
#include "services/playerdata/LevelController.h"
#include "services/playerdata/Prefs.h"
#include "services/playerdata/RepeatingAction.h"
#include "rules/Const.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>

using engine::PlayerPrefs;

namespace {

// Checks the flags, waiting times and tuning values that decide when a timed action may fire and
// what it pays. Time comes from the fixture's now_, which tests move by hand; stepping the engine
// does not change it. Components are built through Make, whose single step runs their start, and
// what they remember is then read back from the stored settings. The last tests leave time aside
// and follow the tuning values from the settings into GameConfig, directly or through
// ConfigController.
class TimedActionsTest : public PlayerDataTest {
protected:
    // Builds one object with component T, lets `configure` set its fields, then runs its start.
    template <class T, class F>
    T* Make(F configure) {
        T* c = nullptr;
        {
            // The inner block ends the scope before the step, so the fields set by `configure` are
            // in place when the component starts.
            engine::Engine::BuildScope scope(engine_);
            c = engine_.CreateObject("holder")->AddComponent<T>();
            configure(*c);
        }
        engine_.Step(1.0 / 60.0);
        return c;
    }
    // Objects stay in this engine after Make returns, so several components made by one test live
    // side by side.
    engine::Engine engine_;
};

TEST_F(TimedActionsTest, FlagsAreEncipheredBooleans) {
    EXPECT_FALSE(CUtils::IsGameRated());
    EXPECT_FALSE(CUtils::IsBuyItem());
    EXPECT_FALSE(CUtils::IsLikedFbPage("glidemarble"));
    CUtils::SetRateGame();
    CUtils::SetBuyItem();
    CUtils::SetLikeFbPage("glidemarble");
    EXPECT_TRUE(CUtils::IsGameRated());
    EXPECT_TRUE(CUtils::IsBuyItem());
    EXPECT_TRUE(CUtils::IsLikedFbPage("glidemarble"));
    EXPECT_FALSE(CUtils::IsLikedFbPage("other"));
    // The exact text depends on the fixture's salts and on Rijndael being switched on; changing
    // either changes it. The key itself stays readable.
    EXPECT_EQ(PlayerPrefs::GetString("rate_game"), "BV5pCfOLVHm0BqKg1UYmcA==");
    EXPECT_TRUE(PlayerPrefs::HasKey("buy_item"));
    EXPECT_TRUE(PlayerPrefs::HasKey("like_page_glidemarble"));
}

TEST_F(TimedActionsTest, ActionTimesArePlainText) {
    // A time that was never stored reads as 0.
    EXPECT_EQ(CUtils::GetActionTime("out_game"), 0);
    CUtils::SetActionTime("out_game");
    // The quarter second shows that fractions survive the text form, and .25 is exact in binary,
    // so the comparison with now_ can be exact too.
    EXPECT_EQ(PlayerPrefs::GetString("out_game_time"), "1700000000.25");
    EXPECT_EQ(CUtils::GetActionTime("out_game"), now_);
    CUtils::SetActionTime("out_game", 12.5);
    EXPECT_EQ(CUtils::GetActionTime("out_game"), 12.5);
}

// With `false` as the last argument, the first query answers no and stores the current time as the
// start of the wait.
TEST_F(TimedActionsTest, FirstQueryStartsTheClockWhenNotAvailableAtFirst) {
    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 60, false));
    EXPECT_EQ(CUtils::GetActionTime("gift"), now_);
    // 59.99 elapsed seconds count as 59, which is still short of 60.
    now_ += 59.99;
    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 60, false)) << "elapsed seconds are truncated";
    now_ += 0.01;
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", 60, false));
    EXPECT_EQ(CUtils::GetActionTime("gift"), now_ - 60) << "asking does not restart the clock";
}

// With `true` the first query answers yes without writing a time, so starting the wait is left to
// the caller through SetActionTime.
TEST_F(TimedActionsTest, AvailableFirstTimeStoresNothing) {
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", 60, true));
    EXPECT_FALSE(CPlayerPrefs::HasKey("gift_time"));
}

TEST_F(TimedActionsTest, AClockSetBackIsNotYetAvailable) {
    CUtils::SetActionTime("gift");
    // Elapsed time is now -3600, which is below even an interval of 0.
    now_ -= 3600;
    EXPECT_FALSE(CUtils::IsActionAvailable("gift", 0, false));
    // The elapsed time is now about 1e300 seconds, far outside int, and must still compare as
    // longer than the largest interval.
    CUtils::SetActionTime("gift", -1e300);
    EXPECT_TRUE(CUtils::IsActionAvailable("gift", std::numeric_limits<int>::max(), false)) << "no int overflow";
}

TEST_F(TimedActionsTest, DeviceClockIsLocalSecondsSince1970) {
    // An empty source makes CUtils use the device clock instead of now_.
    CUtils::SetTimeSource({});
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Local seconds are UTC seconds plus the zone offset; at two hours east of UTC that adds 7200.
    const double expected = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff);
    // The clock is read more than once, so a small gap is allowed: 2 seconds here, and 1e-4 of a
    // day, about 8.6 seconds, below.
    EXPECT_NEAR(CUtils::GetCurrentTime(), expected, 2.0);
    EXPECT_NEAR(CUtils::GetCurrentTimeInDays(), expected / 86400.0, 1e-4);
}

TEST_F(TimedActionsTest, DayActionFiresOncePerInterval) {
    int fired = 0;
    // Every call builds a new component, as a new launch would, so only the stored day number
    // carries over from one to the next.
    auto start = [&](int interval) {
        Make<DayAction>([&](DayAction& a) {
            a.dayInterval = interval;
            a.actionName = "daily_gift";
            a.onActionReached.Add([&] { ++fired; });
        });
    };
    // Days are whole multiples of 86400 seconds: 1700000000.25 falls in day 19675.
    const int today = static_cast<int>(now_ / 86400);
    start(1);
    EXPECT_EQ(fired, 1) << "never fired before";
    EXPECT_EQ(CPlayerPrefs::GetInt("day_action_daily_gift", -1), today);
    // The value is a number, yet it is held as text, which a plain integer write would not do.
    EXPECT_NE(PlayerPrefs::Store().FindString("day_action_daily_gift"), nullptr) << "enciphered";
    start(1);
    EXPECT_EQ(fired, 1) << "same day";
    now_ += 86400;
    // Day 19676 is one past the stored 19675, short of the interval of 2. The earlier components
    // with interval 1 are still in the engine and do not fire either, so the check belongs to the
    // start and not to each frame.
    start(2);
    EXPECT_EQ(fired, 1) << "one day of two";
    now_ += 86400;
    start(2);
    // Day 19677 is two past the stored day, because the calls that did not fire left that day
    // unchanged.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(CPlayerPrefs::GetInt("day_action_daily_gift"), today + 2);
}

TEST_F(TimedActionsTest, RepeatingActionFirstFiresAfterTheInTime) {
    int fired = 0;
    RepeatingAction* action = Make<RepeatingAction>([&](RepeatingAction& a) {
        a.actionName = "bonus";
        a.repeatRateSeconds = 300;
        a.inTimeSeconds = 30;
        a.onActionReached.Add([&] { ++fired; });
    });
    EXPECT_EQ(fired, 0);
    // The start is stored in the past, at now - 270, so that the ordinary 300-second check comes
    // due after 30 seconds.
    EXPECT_EQ(CUtils::GetActionTime("bonus"), now_ - 300 + 30);
    now_ += 29;
    // The engine is not stepped again in this test, so the check is called by hand: 299 seconds
    // have passed since the stored start, one too few.
    action->UpdateAction();
    EXPECT_EQ(fired, 0);
    now_ += 1;
    action->UpdateAction();
    EXPECT_EQ(fired, 1);
    // Firing restarts the wait from the present, so from here on the full 300 seconds apply and
    // the in-time no longer matters.
    EXPECT_EQ(CUtils::GetActionTime("bonus"), now_);
    now_ += 299;
    action->UpdateAction();
    EXPECT_EQ(fired, 1);
    now_ += 1;
    action->UpdateAction();
    EXPECT_EQ(fired, 2);
}

// inTimeSeconds is left at its default. The stored start then lies a full 300 seconds back, so the
// action fires within the one step that Make runs.
TEST_F(TimedActionsTest, RepeatingActionWithAZeroInTimeFiresAtOnce) {
    int fired = 0;
    Make<RepeatingAction>([&](RepeatingAction& a) {
        a.actionName = "bonus";
        a.repeatRateSeconds = 300;
        a.onActionReached.Add([&] { ++fired; });
    });
    EXPECT_EQ(fired, 1);
}

TEST_F(TimedActionsTest, DevelopmentOnlySetsUpATestState) {
    Make<DevelopmentOnly>([](DevelopmentOnly& d) {
        d.setBalance = true;
        d.ruby = 500;
        d.unlockAllLevels = true;
    });
    EXPECT_EQ(CurrencyController::GetBalance(), 500);
    for (const char* mode : {"Classic", "Star"})
        for (int w = 0; w < Const::NUMWORLD; ++w) {
            EXPECT_TRUE(Prefs::IsWorldUnlocked(mode, w));
            EXPECT_EQ(Prefs::GetUnlockedLevel(mode, w), Const::NUMLEVEL);
        }
    Make<DevelopmentOnly>([](DevelopmentOnly& d) {
        d.setBalance = true;
        d.ruby = 7;
        d.clearAllPrefs = true;
    });
    // The wipe wins over the balance requested beside it: the result is 10, not 7.
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_FALSE(OnDisk("coins")) << "the wipe is flushed";
}

TEST_F(TimedActionsTest, LevelControllerDefaultsAndStarsNeverDrop) {
    // These levels start at 1, unlike the ones in Prefs, which start at 0, and they live under
    // separate keys such as current_level.
    EXPECT_EQ(LevelController::GetCurrentLevel(), 1);
    EXPECT_EQ(LevelController::GetUnlockLevel(), 1);
    EXPECT_EQ(LevelController::GetMovedLevel(), 1);
    // The second argument is the fallback for a level with nothing stored, which is why 2 comes
    // back here.
    EXPECT_EQ(LevelController::GetNumStar(4, 2), 2);
    LevelController::SetCurrentLevel(6);
    EXPECT_TRUE(PlayerPrefs::HasKey("current_level"));
    EXPECT_EQ(LevelController::GetCurrentLevel(), 6);
    LevelController::SetNumStar(4, 2);
    LevelController::SetNumStar(4, 1);
    // The fallback is now 0, so the 2 must come from the store: the later write of 1 did not lower
    // it.
    EXPECT_EQ(LevelController::GetNumStar(4, 0), 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("num_star_level_4"));
}

TEST_F(TimedActionsTest, TuningRecordComesFromTheSettings) {
    ConfigController* controller = Make<ConfigController>([](ConfigController&) {});
    EXPECT_EQ(ConfigController::instance.get(), controller);
    EXPECT_EQ(ConfigController::Config().skipLevelCost, 20);
    EXPECT_EQ(ConfigController::Config().rewardedVideoAmount, 10);
    EXPECT_EQ(ConfigController::Config().facebookPageID, "glidemarble");

    ConfigController* newer = Make<ConfigController>([](ConfigController& c) { c.config.skipLevelCost = 3; });
    EXPECT_EQ(ConfigController::Config().skipLevelCost, 3) << "the newest controller wins";

    // The step after Destroy lets the removal take effect before the instance is looked at.
    engine_.Destroy(newer->gameObject());
    engine_.Step(1.0 / 60.0);
    // The first controller still exists, but the instance does not fall back to it.
    EXPECT_FALSE(ConfigController::instance);
    engine::LogCapture log;
    EXPECT_EQ(ConfigController::Config().skipLevelCost, 20) << "without a controller, straight from the settings";
    // Reading the settings without a controller works, but it leaves one line in the log.
    EXPECT_EQ(log.Lines().size(), 1u);
    (void)controller;
}

TEST_F(TimedActionsTest, ShippedTuningValuesAreComplete) {
    GameSettings::Load(GameSettings::DefaultPath());
    // Capturing begins after the load, so a line here would mean a tuning value was rejected or
    // absent.
    engine::LogCapture log;
    const GameConfig c = GameConfig::FromSettings();
    EXPECT_TRUE(log.Lines().empty());
    // This asks more than the reader does, which accepts 0 as a valid amount; the shipped file
    // must hold real amounts.
    EXPECT_GT(c.skipLevelCost, 0);
    EXPECT_GT(c.rewardedVideoAmount, 0);
    EXPECT_FALSE(c.facebookPageID.empty());
}

TEST_F(TimedActionsTest, BadTuningValuesAreReported) {
    // One value is text, the other lies past the int range. Set replaces the whole record, so
    // facebookPageID is missing as well and must be reported.
    GameSettings::Set({{"skipLevelCost", "twenty"}, {"rewardedVideoAmount", 5000000000LL}});
    engine::LogCapture log;
    const GameConfig c = GameConfig::FromSettings();
    EXPECT_EQ(c.skipLevelCost, GameConfig::kShippedSkipLevelCost);
    EXPECT_EQ(c.rewardedVideoAmount, GameConfig::kShippedRewardedVideoAmount);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "skipLevelCost"));
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "facebookPageID"));
}

// A skip that costs nothing, or a video that pays nothing, would go unnoticed: whatever is wrong with
// the amount written, the amount the game ships with is kept, with one line naming the value.
TEST_F(TimedActionsTest, AMalformedGemAmountKeepsTheShippedOne) {
    constexpr int kSkip = GameConfig::kShippedSkipLevelCost, kVideo = GameConfig::kShippedRewardedVideoAmount;
    const struct {
        nlohmann::json written;  // under both keys; null leaves them out
        const char* quoted;      // as the line quotes it
        int skip, video;         // what is read
    } cases[] = {
        {"20", "\"20\"", kSkip, kVideo},  // a text, even of the right number
        {"5", "\"5\"", kSkip, kVideo},
        {20.5, "20.5", kSkip, kVideo},    // no whole number
        {20.0, "20.0", kSkip, kVideo},    // written as a fraction
        {-5, "-5", kSkip, kVideo},        // an amount is never negative
        {true, "true", kSkip, kVideo},
        {nlohmann::json::array({20}), "[20]", kSkip, kVideo},
        {4294967316LL, "4294967316", kSkip, kVideo},  // 20 once cut to 32 bits
        {nullptr, "missing", kSkip, kVideo},
        {0, nullptr, 0, 0},  // written as such: free skips, videos for nothing
        {35, nullptr, 35, 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.dump());
        nlohmann::json settings = TestSettings();
        // Both keys are removed first so that the null case leaves them absent.
        settings.erase("skipLevelCost");
        settings.erase("rewardedVideoAmount");
        // Both keys get the same value, so a bad one yields two lines, one for each amount.
        if (!c.written.is_null()) settings["skipLevelCost"] = settings["rewardedVideoAmount"] = c.written;
        GameSettings::Set(settings);
        engine::LogCapture log;
        const GameConfig config = GameConfig::FromSettings();
        EXPECT_EQ(config.skipLevelCost, c.skip);
        EXPECT_EQ(config.rewardedVideoAmount, c.video);
        if (c.quoted == nullptr) {
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        // The line about skipLevelCost is expected second, so this depends on the order in which
        // FromSettings reports the two amounts. For -5 it says the setting "is -5" and names the
        // shipped amount kept.
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[1].text, fmt::format("Game setting \"skipLevelCost\" is {}, not a whole number of gems of 0 "
                                                   "or more; the shipped {} is kept",
                                                   c.quoted, kSkip));
    }
}

// The amounts kept are those the shipped settings file holds.
TEST_F(TimedActionsTest, TheShippedGemAmountsAreThoseOfTheShippedFile) {
    // The file is parsed directly, since going through GameConfig could replace a bad entry with
    // the very constant under test. A missing key makes at() throw, which fails the test, so the
    // file and the constants have to change together.
    std::ifstream in(GameSettings::DefaultPath());
    const auto shipped = nlohmann::json::parse(in);
    EXPECT_EQ(shipped.at("skipLevelCost"), GameConfig::kShippedSkipLevelCost);
    EXPECT_EQ(shipped.at("rewardedVideoAmount"), GameConfig::kShippedRewardedVideoAmount);
    EXPECT_EQ(shipped.at("modeCompleteReward"), GameConfig::kShippedModeCompleteReward);
}

}  // namespace
