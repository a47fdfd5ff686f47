// Return notifications: what leaving schedules and stores, and the gifts that returning pays.
#include "services/notifications/NotificationController.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/core/NumberText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/CurrencyController.h"
#include "services/playerdata/Prefs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr const char* kOutGameAction = "out_game";
constexpr const char* kOutGameTimeKey = "out_game_time";

struct Gift {
    int hours;
    int (*read)();
    void (*write)(int);
};
// In the order leaving schedules them.
const std::array<Gift, 5> kGifts = {{
    {NotificationController::NOTI_DELAY_3, &Prefs::noti3Ruby, &Prefs::noti3Ruby},
    {NotificationController::NOTI_DELAY_4, &Prefs::noti4Ruby, &Prefs::noti4Ruby},
    {NotificationController::NOTI_DELAY_5, &Prefs::noti5Ruby, &Prefs::noti5Ruby},
    {NotificationController::NOTI_DELAY_6, &Prefs::noti6Ruby, &Prefs::noti6Ruby},
    {NotificationController::NOTI_DELAY_7, &Prefs::noti7Ruby, &Prefs::noti7Ruby},
}};

// The amounts a gift notification promises; the stored amounts are in the clear, so a return pays at
// most the largest of them whatever the settings file says.
constexpr std::array<int, 2> kGiftAmounts = {10, 15};

int StoredGift(const Gift& g) {
    const int stored = g.read();
    const int most = *std::max_element(kGiftAmounts.begin(), kGiftAmounts.end());
    if (stored >= 0 && stored <= most) return stored;
    const int paid = std::clamp(stored, 0, most);
    engine::Log::WarningF("return gifts: the stored gift of {} hours is {} gems, outside 0 to {}; {} are paid",
                          g.hours, stored, most, paid);
    return paid;
}

// The stored leave time, when it is one: a damaged, non-finite or future time (an edited file, a clock
// set back) would pay every gift, so it pays none, with one line; the next leave writes a new time.
std::optional<double> LeaveTime(double now) {
    const std::string* text = engine::PlayerPrefs::Store().FindString(kOutGameTimeKey);
    double left = 0;
    const char* problem = nullptr;
    if (text == nullptr) {
        problem = "is not a text";
    } else {
        const auto [end, ec] = engine::FromChars(text->data(), text->data() + text->size(), left);
        if (text->empty() || ec != std::errc() || end != text->data() + text->size())
            problem = "is not a number";
        else if (!std::isfinite(left))
            problem = "is not a finite number";
        else if (left > now)
            problem = "lies in the future";
    }
    if (problem == nullptr) return left;
    engine::Log::WarningF("return gifts: the stored leave time \"{}\" {}; no gift is paid for this return", kOutGameTimeKey,
                          problem);
    return std::nullopt;
}

}  // namespace

void NotificationController::Awake() {
    if (instance && instance.get() != this) {
        duplicate_ = true;
        return;
    }
    instance = this;
    auto& app = engine().Service<engine::ApplicationService>();
    app.onApplicationPause.Add(this, [this](bool paused) {
        if (paused)
            OutGame();
        else
            InGame();
    });
    app.onApplicationQuit.Add(this, [this] { OutGame(); });
}

void NotificationController::Start() {
    if (!duplicate_) InGame();
}

engine::LocalNotifications& NotificationController::Plugin() {
    if (notifications != nullptr) return *notifications;
    return engine().Service<engine::NotificationService>().plugin();
}

void NotificationController::InGame() {
    if (ingame) return;
    ingame = true;
    if (!engine::PlayerPrefs::HasKey(kOutGameTimeKey)) {
        // A first start has no leave time and pays nothing, silently; promised gifts without the time
        // they were promised at mean the time was lost, and that is worth a line.
        if (std::any_of(kGifts.begin(), kGifts.end(), [](const Gift& g) { return g.read() != 0; }))
            engine::Log::WarningF("return gifts: the stored leave time \"{}\" is missing; no gift is paid for this return",
                                  kOutGameTimeKey);
        return;
    }
    const double now = CUtils::GetCurrentTime();
    if (const std::optional<double> left = LeaveTime(now)) {
        const double hours = (now - *left) / 3600;
        // The gifts and the zeroing of their amounts are saved together: a kill in between must not
        // pay them again at the next return.
        engine::PlayerPrefs::SavePoint save;
        for (const Gift& g : kGifts) {
            if (hours > g.hours) {
                CurrencyController::CreditBalance(StoredGift(g));
                // A paid gift must not pay again when the game returns once more without leaving first
                // (a crash, a restart before the next leave).
                g.write(0);
            }
        }
    }
    Plugin().CancelAllNotifications();
}

void NotificationController::OutGame() {
    ingame = false;
    {
        // The reminder and the gifts are handed on together: one write of the schedule, not six.
        engine::NotificationBatch batch(Plugin());
        PushComeback(COMEBACK_DELAY);
        for (const Gift& g : kGifts) g.write(PushFreeRuby(g.hours));
    }
    CUtils::SetActionTime(kOutGameAction);
    // The process may end right after leaving (a quit, or the system ending a paused app).
    engine::PlayerPrefs::Save();
}

void NotificationController::PushComeback(int hours) {
    Plugin().SendNotification(hours * 3600.0, "Enjoy with us", "Open the game and have fun together", kIconColor,
                              engine::NotificationIcon::Message);
}

int NotificationController::PushFreeRuby(int hours) {
    const int amount = kGiftAmounts[std::uniform_int_distribution<size_t>(0, kGiftAmounts.size() - 1)(random)];
    Plugin().SendNotification(hours * 3600.0, "Ruby gift",
                              "You got " + std::to_string(amount) + " free rubies. Let's play and challenge yourself",
                              kIconColor, engine::NotificationIcon::Message);
    return amount;
}
