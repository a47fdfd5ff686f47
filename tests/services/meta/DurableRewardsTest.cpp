// Rewards saved with their flags, looked at in the file after every save (where a kill could stop the
// game), and return gifts that a damaged leave time cannot release.
#include "MetaFixture.h"
#include "support/Deciphered.h"
#include "support/SavePoints.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "services/achievements/GameAchievements.h"
#include "services/notifications/NotificationController.h"
#include "services/playerdata/CryptoHelper.h"
#include "services/playerdata/Prefs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace {

using savepoints::Deciphered;

using savepoints::Snapshot;
using VRN::CryptoPlayerPrefs::Helper;

int Coins(const Snapshot& file) {
    const auto clear = Deciphered(file, "coins");
    return clear ? std::stoi(*clear) : CurrencyController::DEFAULT_CURRENCY;
}

// Gems that the stored "received" flags account for.
int ReceivedRewards(const Snapshot& file) {
    int sum = 0;
    for (const auto& [key, value] : file) {
        if (!key.starts_with(Tarnwick::Achievements::kKeyPrefix)) continue;
        const auto record = Deciphered(file, key);
        if (!record) continue;
        const auto a = Tarnwick::Achievements::ParseAchievement(std::string_view(*record));
        if (a && a->reward.received) sum += a->reward.number;
    }
    return sum;
}

class DurableRewardsTest : public MetaTest {};

// A reward's gems and its "received" flag reach the file in the same save; a kill between two saves can
// neither lose the flag of paid gems (they would be paid again at the next win) nor the gems.
TEST_F(DurableRewardsTest, AnAchievementRewardIsSavedWithItsReceivedFlag) {
    auto& store = engine_->Service<Tarnwick::GameAchievements>();
    const int start = CurrencyController::GetBalance();
    savepoints::EverySavePoint watch([start](const Snapshot& file) {
        EXPECT_EQ(Coins(file), start + ReceivedRewards(file)) << "gems and \"received\" flags disagree in the file";
    });
    // A first win of a world's last level in Classic within its target: several rewards at once.
    store.ReportLevelCompleted({"Classic", 0, 59, 3, 0, 5, 7});
    store.ReportLevelCompleted({"Classic", 0, 3, 3, 0, 5, 7});
    EXPECT_GE(watch.saves, 1);
    EXPECT_GT(CurrencyController::GetBalance(), start);
    const Snapshot file = savepoints::ReadFile(engine::PlayerPrefs::Store().FilePath());
    EXPECT_EQ(Coins(file), CurrencyController::GetBalance());
}

class ReturnGiftTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        plugin_ = std::make_unique<engine::DesktopNotifications>(dir_ / engine::DesktopNotifications::kFileName,
                                                                 [] { return 1'800'000'000.0; });
        auto* c = engine_->CreateObject("Notifications")->AddComponent<NotificationController>();
        c->notifications = plugin_.get();
        c->random.seed(3);
        clock_->Step();
    }
    engine::ApplicationService& App() { return engine_->Service<engine::ApplicationService>(); }
    void Leave() {
        App().NotifyPause(true);
        clock_->Step();
    }
    void ReturnAfter(double hours) {
        now_ += hours * 3600;
        App().NotifyPause(false);
        clock_->Step();
    }
    std::unique_ptr<engine::DesktopNotifications> plugin_;
};

// A first start has nothing stored: it pays nothing and says nothing.
TEST_F(DurableRewardsTest, AFirstStartPaysNothingSilently) {
    engine::DesktopNotifications plugin(dir_ / engine::DesktopNotifications::kFileName, [] { return 1'800'000'000.0; });
    engine::LogCapture log;
    auto* c = engine_->CreateObject("Notifications")->AddComponent<NotificationController>();
    c->notifications = &plugin;
    clock_->Step();
    EXPECT_TRUE(c->ingame);
    EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
    EXPECT_TRUE(log.Lines().empty());
    engine_->Destroy(c->gameObject());
    clock_->Step();
}

// Each gift paid is zeroed in the same save: after any save the file's gems are the start plus exactly
// the gifts whose amounts are gone.
TEST_F(ReturnGiftTest, GiftsAreSavedWithTheZeroingOfTheirAmounts) {
    Leave();
    const std::array<int, 5> promised = {Prefs::noti3Ruby(), Prefs::noti4Ruby(), Prefs::noti5Ruby(),
                                         Prefs::noti6Ruby(), Prefs::noti7Ruby()};
    const int start = CurrencyController::GetBalance();
    {
        savepoints::EverySavePoint watch([&](const Snapshot& file) {
            int paid = 0;
            for (int i = 0; i < 5; ++i)
                if (savepoints::IntOr(file, "noti_" + std::to_string(i + 3) + "_ruby", 0) == 0)
                    paid += promised[static_cast<size_t>(i)];
            EXPECT_EQ(Coins(file), start + paid);
        });
        ReturnAfter(800);
        EXPECT_GE(watch.saves, 1);
    }
    int all = 0;
    for (int p : promised) all += p;
    EXPECT_EQ(CurrencyController::GetBalance(), start + all);
}

// A leave time that is not one pays no gift (one line) instead of every gift; the next leave writes a
// good time again and the return after it pays as usual.
TEST_F(ReturnGiftTest, AnUnreadableOrFutureLeaveTimePaysNothing) {
    const struct Case {
        const char* name;
        std::function<void(double now)> damage;
    } cases[] = {
        {"not a number", [](double) { engine::PlayerPrefs::SetString("out_game_time", "yesterday"); }},
        {"empty", [](double) { engine::PlayerPrefs::SetString("out_game_time", ""); }},
        {"nan", [](double) { engine::PlayerPrefs::SetString("out_game_time", "nan"); }},
        {"-inf", [](double) { engine::PlayerPrefs::SetString("out_game_time", "-inf"); }},
        {"past the double range", [](double) { engine::PlayerPrefs::SetString("out_game_time", "-1E400"); }},
        {"an integer instead of a text", [](double) { engine::PlayerPrefs::SetInt("out_game_time", 5); }},
        {"in the future", [](double now) { CUtils::SetActionTime("out_game", now + 2 * 3600 * 800); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        c.damage(now_);
        const int before = CurrencyController::GetBalance();
        engine::LogCapture log;
        ReturnAfter(800);
        EXPECT_EQ(CurrencyController::GetBalance(), before);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "out_game_time"), 1);
        EXPECT_TRUE(plugin_->scheduled().empty());

        Leave();
        EXPECT_DOUBLE_EQ(CUtils::GetActionTime("out_game"), now_);
        const int promised = Prefs::noti3Ruby();
        ReturnAfter(100);
        EXPECT_EQ(CurrencyController::GetBalance(), before + promised);
    }
    // Gifts promised but their leave time gone: nothing paid, one line.
    Leave();
    engine::PlayerPrefs::DeleteKey("out_game_time");
    const int before = CurrencyController::GetBalance();
    engine::LogCapture log;
    ReturnAfter(800);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "missing"), 1);
}

}  // namespace
