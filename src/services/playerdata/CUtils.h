// One-way player flags and the times of timed actions, through the encrypted store.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Flags are enciphered booleans; action times are plain round-trip text under action + "_time", in
// seconds of GetCurrentTime. Scene loading (LoadScene, ReloadScene) belongs to the screens.
class CUtils {
public:
    static void SetRateGame();
    static bool IsGameRated();
    static void SetBuyItem();
    static bool IsBuyItem();
    static void SetLikeFbPage(std::string_view id);
    static bool IsLikedFbPage(std::string_view id);

    static void SetActionTime(std::string_view action);
    static void SetActionTime(std::string_view action, double time);
    static double GetActionTime(std::string_view action);  // 0 when never stored
    // With a stored time: whether at least `time` whole seconds have passed since it (a clock set
    // back reads as not yet). Without one: true when `availableFirstTime`; otherwise the clock starts
    // now and the answer is false.
    static bool IsActionAvailable(std::string_view action, int time, bool availableFirstTime = false);

    // Seconds with fraction from 1970-01-01 00:00:00 to the device's local wall time (local, not UTC,
    // so stored times follow the player's clock the way the return notifications expect).
    static double GetCurrentTime();
    static double GetCurrentTimeInDays();

    // Replaces the device clock (tests); an empty function restores it. The source returns what
    // GetCurrentTime returns: local seconds since 1970.
    using TimeSource = std::function<double()>;
    static void SetTimeSource(TimeSource source);
};
