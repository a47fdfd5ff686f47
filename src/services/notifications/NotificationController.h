// Return notifications: on leaving, a reminder and five gem gifts are scheduled; returning pays those due.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {
class LocalNotifications;
}

// Driven by the application's events only: start and resume return, pause and quit leave. One acts per
// run: it lives on the persistent holder, which every game scene makes when it is missing, so a run
// pays and schedules whatever scene it starts at. A later copy does nothing (it would start as away and
// pay or schedule a second time).
class NotificationController : public engine::Component {
public:
    // Delays in hours. 1 and 2 time nothing; the reminder has its own 20 hours.
    static constexpr int NOTI_DELAY_1 = 24;
    static constexpr int NOTI_DELAY_2 = 48;
    static constexpr int NOTI_DELAY_3 = 96;
    static constexpr int NOTI_DELAY_4 = 168;
    static constexpr int NOTI_DELAY_5 = 240;
    static constexpr int NOTI_DELAY_6 = 360;
    static constexpr int NOTI_DELAY_7 = 720;
    static constexpr int COMEBACK_DELAY = 20;
    static constexpr engine::Color kIconColor{0, 0.6f, 1, 1};

    // The one that acts; copies made while it lives stay idle.
    static inline engine::Handle<NotificationController> instance;

    bool ingame = false;

    // The gift amounts are drawn from this; tests seed it.
    std::mt19937 random{std::random_device{}()};
    // The plug-in to schedule with; the engine's notification service when unset.
    engine::LocalNotifications* notifications = nullptr;

protected:
    void Awake() override;
    void Start() override;

private:
    void InGame();
    void OutGame();
    void PushComeback(int hours);
    int PushFreeRuby(int hours);
    engine::LocalNotifications& Plugin();

    bool duplicate_ = false;
};
