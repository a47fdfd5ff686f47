// Return notifications: what leaving schedules and stores, and the gifts that returning pays.
#include "meta/notifications/NotificationController.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Notifications.h"
#include "engine/prefs/PlayerPrefs.h"
#include "playerdata/CUtils.h"
#include "playerdata/CurrencyController.h"
#include "playerdata/Prefs.h"

#include <array>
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

}  // namespace

void NotificationController::Awake() {
    auto& app = engine().Service<engine::ApplicationService>();
    app.onApplicationPause.Add(this, [this](bool paused) {
        if (paused)
            OutGame();
        else
            InGame();
    });
    app.onApplicationQuit.Add(this, [this] { OutGame(); });
}

void NotificationController::Start() { InGame(); }

engine::LocalNotifications& NotificationController::Plugin() {
    if (notifications != nullptr) return *notifications;
    return engine().Service<engine::NotificationService>().plugin();
}

void NotificationController::InGame() {
    if (ingame) return;
    ingame = true;
    if (!engine::PlayerPrefs::HasKey(kOutGameTimeKey)) return;
    const double hours = (CUtils::GetCurrentTime() - CUtils::GetActionTime(kOutGameAction)) / 3600;
    for (const Gift& g : kGifts) {
        if (hours > g.hours) {
            CurrencyController::CreditBalance(g.read());
            // A paid gift must not pay again when the game returns once more without leaving first
            // (a crash, a restart before the next leave).
            g.write(0);
        }
    }
    engine::PlayerPrefs::Save();
    Plugin().CancelAllNotifications();
}

void NotificationController::OutGame() {
    ingame = false;
    PushComeback(COMEBACK_DELAY);
    for (const Gift& g : kGifts) g.write(PushFreeRuby(g.hours));
    CUtils::SetActionTime(kOutGameAction);
    // The process may end right after leaving (a quit, or the system ending a paused app).
    engine::PlayerPrefs::Save();
}

void NotificationController::PushComeback(int hours) {
    Plugin().SendNotification(hours * 3600.0, "Enjoy with us", "Open the game and have fun together", kIconColor,
                              engine::NotificationIcon::Message);
}

int NotificationController::PushFreeRuby(int hours) {
    static constexpr std::array<int, 2> kAmounts = {10, 15};
    const int amount = kAmounts[std::uniform_int_distribution<size_t>(0, kAmounts.size() - 1)(random)];
    Plugin().SendNotification(hours * 3600.0, "Ruby gift",
                              "You got " + std::to_string(amount) + " free rubies. Let's play and challenge yourself",
                              kIconColor, engine::NotificationIcon::Message);
    return amount;
}
