// Return notifications on the manual clock: what leaving schedules and what returning pays.
#include "MetaFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "services/notifications/NotificationController.h"
#include "services/playerdata/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace {

// Drives a notification controller through leaves and returns and checks both results: the
// schedule held by the desktop plugin and the gems credited. A leave stores five gift amounts and
// the leave time in the settings; a return compares that time with the device time and pays the
// gifts that are due. Two times run separately: now_ decides the payments, utc_ the time stamps in
// the schedule file. Pause, resume and quit go through the application service, and a clock step
// follows where the controller has to start or an object has to go.
constexpr double kHour = 3600;

class NotificationControllerTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        file_ = dir_ / engine::DesktopNotifications::kFileName;
        plugin_ = std::make_unique<engine::DesktopNotifications>(file_, [this] { return utc_; });
        controller_ = MakeController();
        clock_->Step();  // the start: a return with nothing stored
    }
    // The engine owns the controller, so the pointer is only cleared here. plugin_ is a member and
    // outlives the engine that the base class destroys, which keeps the controller's raw pointer
    // to it valid until then.
    void TearDown() override {
        controller_ = nullptr;
        MetaTest::TearDown();
    }

    // The plugin and the seed are set before the caller's next clock step, in which the controller
    // starts. The fixed seed makes the drawn gift amounts repeatable.
    NotificationController* MakeController() {
        auto* c = engine_->CreateObject("Notifications")->AddComponent<NotificationController>();
        c->notifications = plugin_.get();
        c->random.seed(7);
        return c;
    }
    engine::ApplicationService& App() { return engine_->Service<engine::ApplicationService>(); }
    void Leave() {
        App().NotifyPause(true);
        clock_->Step();
    }
    // The device time moves before the resume, because the return measures the time away when it
    // is handled. Negative hours set the device clock back; utc_ stays where it is.
    void ReturnAfter(double hours) {
        now_ += hours * kHour;
        App().NotifyPause(false);
        clock_->Step();
    }
    // Ordered by due time: 96, 168, 240, 360 and 720 hours after the leave.
    static std::array<int, 5> Stored() {
        return {Prefs::noti3Ruby(), Prefs::noti4Ruby(), Prefs::noti5Ruby(), Prefs::noti6Ruby(), Prefs::noti7Ruby()};
    }
    // Gifts fall due in array order, so the first count entries are exactly those due. count may
    // be at most 5.
    static int Sum(const std::array<int, 5>& a, int count) {
        int s = 0;
        for (int i = 0; i < count; ++i) s += a[static_cast<size_t>(i)];
        return s;
    }

    std::filesystem::path file_;
    double utc_ = 1'800'000'000;
    std::unique_ptr<engine::DesktopNotifications> plugin_;
    NotificationController* controller_ = nullptr;
};

TEST_F(NotificationControllerTest, AFirstStartPaysAndCancelsNothing) {
    EXPECT_TRUE(controller_->ingame);
    EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
    // A start alone must not store a leave time; that is left to leaving.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("out_game_time"));
}

TEST_F(NotificationControllerTest, LeavingSchedulesTheReminderAndFiveGifts) {
    Leave();
    EXPECT_FALSE(controller_->ingame);
    const auto& n = plugin_->scheduled();
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0].delaySeconds, 20 * kHour);
    EXPECT_EQ(n[0].title, "Enjoy with us");
    EXPECT_EQ(n[0].message, "Open the game and have fun together");
    const std::array<int, 5> hours = {96, 168, 240, 360, 720};
    const auto stored = Stored();
    // Entry 0 is the reminder, so gift i sits at i + 1 and its text must name the amount stored
    // for it.
    for (size_t i = 0; i < 5; ++i) {
        const auto& gift = n[i + 1];
        EXPECT_EQ(gift.delaySeconds, hours[i] * kHour);
        EXPECT_EQ(gift.title, "Ruby gift");
        EXPECT_TRUE(stored[i] == 10 || stored[i] == 15) << stored[i];
        EXPECT_EQ(gift.message,
                  "You got " + std::to_string(stored[i]) + " free rubies. Let's play and challenge yourself");
    }
    for (const auto& x : n) {
        EXPECT_FLOAT_EQ(x.smallIconColor.r, 0);
        EXPECT_FLOAT_EQ(x.smallIconColor.g, 0.6f);
        EXPECT_FLOAT_EQ(x.smallIconColor.b, 1);
        EXPECT_FLOAT_EQ(x.smallIconColor.a, 1);
        EXPECT_EQ(x.smallIcon, engine::NotificationIcon::Message);
    }
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("out_game"), now_);
}

TEST_F(NotificationControllerTest, TheStandInWritesTheScheduleToTheDataDirectoryAndRemovesItOnCancel) {
    Leave();
    std::ifstream in(file_);
    // With exceptions switched off, broken text gives a discarded value, and the is_array check
    // fails instead of the parser throwing.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), 6u);
    EXPECT_EQ(doc[1]["title"], "Ruby gift");
    EXPECT_EQ(doc[1]["delayHours"], 96);
    EXPECT_EQ(doc[1]["smallIcon"], "Message");
    EXPECT_EQ(doc[0]["fireAt"], "2027-01-16T04:00:00Z");  // 20 hours after 2027-01-15T08:00:00Z
    EXPECT_EQ(doc[1]["message"],
              "You got " + std::to_string(Prefs::noti3Ruby()) + " free rubies. Let's play and challenge yourself");

    // A later run reads what is still scheduled, as the device keeps it.
    engine::DesktopNotifications reread(file_);
    EXPECT_EQ(reread.scheduled().size(), 6u);

    // One hour is too short for a gift, yet the whole schedule is cancelled and its file removed,
    // not left as an empty list.
    ReturnAfter(1);
    EXPECT_TRUE(plugin_->scheduled().empty());
    EXPECT_FALSE(std::filesystem::exists(file_));
}

// Each leave's reminder and gifts are one write of the file, and a return one removal.
TEST_F(NotificationControllerTest, EachLeaveAndReturnWritesTheScheduleOnce) {
    int writes = 0;
    // The observer is static and refers to the local counter, so it has to be cleared before the
    // test ends.
    engine::DesktopNotifications::writeObserver = [&](engine::DesktopNotifications::WriteStep step) {
        if (step == engine::DesktopNotifications::WriteStep::Replaced) ++writes;
    };
    struct Step {
        const char* name;
        std::function<void()> run;
        size_t scheduled;
    };
    // The order matters: the resume empties the schedule, so the quit ends with 6 entries. A quit
    // straight after the pause would add a second set and give 12.
    const Step steps[] = {
        {"pause", [this] { Leave(); }, 6},
        {"resume", [this] { ReturnAfter(1); }, 0},
        {"quit", [this] { App().NotifyQuit(); }, 6},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        writes = 0;
        s.run();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(plugin_->scheduled().size(), s.scheduled);
        // A second plugin object reads the file afresh, so this count comes from the disk and not
        // from plugin_'s memory.
        EXPECT_EQ(engine::DesktopNotifications(file_).scheduled().size(), s.scheduled) << "the file differs";
    }
    engine::DesktopNotifications::writeObserver = nullptr;
}

TEST_F(NotificationControllerTest, ADamagedScheduleFileIsReplacedByTheNextSchedule) {
    // The temporary stream closes at the end of this statement, so the cut-off object is in the
    // file before the next plugin reads it.
    std::ofstream(file_) << "{\"not\": \"a list\"";
    engine::LogCapture log;
    engine::DesktopNotifications damaged(file_);
    EXPECT_TRUE(damaged.scheduled().empty());
    EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "is not a JSON array"), 1);
    damaged.SendNotification(60, "t", "m", {}, engine::NotificationIcon::Message);
    std::ifstream in(file_);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_array());
    EXPECT_EQ(doc.size(), 1u);
}

TEST_F(NotificationControllerTest, ReturningPaysEachGiftWhoseTimeHasPassed) {
    struct Case {
        double hours;
        int giftsDue;
    };
    // A gift is due only once more than its hours have passed: 96 pays nothing, 96.01 pays the
    // first, 360 still pays three and 361 pays four. A clock set back pays nothing, even by 800
    // hours. The rounds share one device time, and each leave stores a new start for the next
    // return.
    const Case cases[] = {{19, 0},  {96, 0},  {96.01, 1}, {100, 1}, {168, 1}, {168.5, 2}, {240.5, 3},
                          {360, 3}, {361, 4}, {720, 4},   {721, 5}, {800, 5}, {-5, 0},    {-800, 0}};
    for (const auto& c : cases) {
        Leave();
        // Read before the return, since paying a gift sets its stored amount to 0.
        const auto stored = Stored();
        const int before = CurrencyController::GetBalance();
        ReturnAfter(c.hours);
        EXPECT_EQ(CurrencyController::GetBalance() - before, Sum(stored, c.giftsDue)) << c.hours << " hours";
        EXPECT_TRUE(plugin_->scheduled().empty()) << c.hours << " hours";
        EXPECT_TRUE(controller_->ingame);
    }
}

TEST_F(NotificationControllerTest, StartThenResumeCreditsOnce) {
    Leave();
    const int promised = Prefs::noti3Ruby();
    // A new run while the app is still paused: a fresh controller starts and the resume follows.
    engine_->Destroy(controller_->gameObject());
    // The step lets the destruction take effect. A controller made while the old one lives would
    // stay idle as a copy.
    clock_->Step();
    now_ += 100 * kHour;
    const int before = CurrencyController::GetBalance();
    controller_ = MakeController();
    clock_->Step();
    App().NotifyPause(false);
    clock_->Step();
    // The start and the resume both count as a return, but the gift may be credited only once. 100
    // hours lies between 96 and 168, so only the first gift is due.
    EXPECT_EQ(CurrencyController::GetBalance() - before, promised);
}

TEST_F(NotificationControllerTest, APaidGiftDoesNotPayAgainAfterARestartWithoutLeaving) {
    Leave();
    const int promised = Prefs::noti3Ruby();
    const int before = CurrencyController::GetBalance();
    ReturnAfter(100);
    EXPECT_EQ(CurrencyController::GetBalance() - before, promised);
    // The process ends without a pause or quit (a crash); the next run starts as a return.
    engine_->Destroy(controller_->gameObject());
    clock_->Step();
    controller_ = MakeController();
    clock_->Step();
    // The device time has not moved since the payment, so the first gift's hours are still past;
    // the new start must add nothing to it.
    EXPECT_EQ(CurrencyController::GetBalance() - before, promised);
    EXPECT_EQ(Prefs::noti3Ruby(), 0);
    // Only the paid amount is zeroed. The 168-hour gift was not yet due and stays promised.
    EXPECT_GT(Prefs::noti4Ruby(), 0);
}

TEST_F(NotificationControllerTest, LeavingTwiceSchedulesTwoSetsAndKeepsTheLaterAmounts) {
    Leave();
    now_ += kHour;
    App().NotifyQuit();
    // No return came between the pause and the quit, so nothing was cancelled and the second set
    // of six is appended to the first.
    EXPECT_EQ(plugin_->scheduled().size(), 12u);
    EXPECT_DOUBLE_EQ(CUtils::GetActionTime("out_game"), now_);
    const auto stored = Stored();
    // The second set begins at index 6 with its reminder, so its gifts are at 7 to 11. Their texts
    // match the stored amounts because the later leave overwrote the earlier ones.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(plugin_->scheduled()[7 + i].message,
                  "You got " + std::to_string(stored[i]) + " free rubies. Let's play and challenge yourself");
}

// The promised amounts are stored in the clear; an edited one pays no more than a gift ever promises
// (15), and a negative one nothing, with one line each.
TEST_F(NotificationControllerTest, AStoredGiftOutsideThePromisedAmountsPaysWithinThem) {
    // Amounts above 15 pay 15 and negative ones pay 0. The values 15, 10 and 0 are within the
    // range and pay as stored.
    const struct {
        int stored;
        int paid;
    } cases[] = {{99999, 15}, {std::numeric_limits<int>::max(), 15}, {16, 15}, {-1, 0},
                 {std::numeric_limits<int>::min(), 0}, {15, 15}, {10, 10}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Leave();
        for (const char* key : {"noti_4_ruby", "noti_5_ruby", "noti_6_ruby", "noti_7_ruby"}) engine::PlayerPrefs::SetInt(key, 0);
        // Written after the leave, which would otherwise overwrite it with its own amount.
        engine::PlayerPrefs::SetInt("noti_3_ruby", c.stored);
        Restart();
        const int before = CurrencyController::GetBalance();
        engine::LogCapture log;
        ReturnAfter(100);
        EXPECT_EQ(CurrencyController::GetBalance() - before, c.paid);
        // A warning is expected only where the amount had to be changed, so a stored 0 pays
        // nothing without a line.
        EXPECT_EQ(LogCount(log, engine::LogLevel::Warning, "return gifts: the stored gift of 96 hours is"),
                  c.stored == c.paid ? 0 : 1);
        EXPECT_EQ(Prefs::noti3Ruby(), 0) << "paid once";
    }
}

TEST_F(NotificationControllerTest, TheStoredLeaveSurvivesARestart) {
    Leave();
    const auto stored = Stored();
    Restart();
    const int before = CurrencyController::GetBalance();
    // 30 * 24 + 1 is 721 hours, one past the last gift's 720, so all five are due from the
    // reopened settings.
    ReturnAfter(30 * 24 + 1);
    EXPECT_EQ(CurrencyController::GetBalance() - before, Sum(stored, 5));
}

}  // namespace

namespace {

// A copy made while the first lives (a second holder, a scene that brings its own) stays idle: it pays
// nothing on its start, schedules nothing on leaving; once the first is gone, a new one acts again.
TEST_F(NotificationControllerTest, OneActsPerRunAndACopyStaysIdle) {
    NotificationController* copy = MakeController();
    clock_->Step();
    // The flag stays false because the copy does not handle its start; an acting controller has it
    // set to true after its first step.
    EXPECT_FALSE(copy->ingame) << "its start was taken for a return";
    EXPECT_EQ(NotificationController::instance.get(), controller_);

    // A leave and a return with both alive: one set scheduled, one payment, one set at quit.
    Leave();
    // Six entries and not twelve show that the copy scheduled nothing on the same pause.
    EXPECT_EQ(plugin_->scheduled().size(), 6u);
    const int stored = Prefs::noti3Ruby();
    const int before = CurrencyController::GetBalance();
    ReturnAfter(100);
    EXPECT_EQ(CurrencyController::GetBalance() - before, stored);
    App().NotifyQuit();
    // The return emptied the schedule, so these six are the set of the quit alone.
    EXPECT_EQ(plugin_->scheduled().size(), 6u);

    // Both go before a new one is made, since a living first holder would make it another idle
    // copy. controller_ points to a destroyed component until it is assigned again below.
    engine_->Destroy(controller_->gameObject());
    engine_->Destroy(copy->gameObject());
    clock_->Step();
    controller_ = MakeController();
    clock_->Step();
    EXPECT_EQ(NotificationController::instance.get(), controller_);
    EXPECT_TRUE(controller_->ingame);
}

}  // namespace
