// Flags, action times and the local wall clock.
#include "services/playerdata/CUtils.h"

#include "services/playerdata/CPlayerPrefs.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

// Holds the replaceable clock that SetTimeSource assigns and GetCurrentTime tests on each call; it
// starts as an empty function, which selects the device clock.
CUtils::TimeSource& Source() {
    static CUtils::TimeSource source;
    return source;
}

// Storing, reading and checking an action all build the key here, so they meet on the same entry:
// "daily" becomes "daily_time".
std::string TimeKey(std::string_view action) {
    std::string key(action);
    key += "_time";
    return key;
}

double DeviceLocalSeconds() {
    const auto now = std::chrono::system_clock::now();
    const double utc = std::chrono::duration<double>(now.time_since_epoch()).count();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return utc;
    // The offset is in seconds east of UTC, daylight saving included, so 7200 is added at UTC+2
    // and the fraction survives.
    return utc + static_cast<double>(local.tm_gmtoff);
}

}  // namespace

void CUtils::SetRateGame() { CPlayerPrefs::SetBool("rate_game", true); }
bool CUtils::IsGameRated() { return CPlayerPrefs::GetBool("rate_game", false); }
void CUtils::SetBuyItem() { CPlayerPrefs::SetBool("buy_item", true); }
bool CUtils::IsBuyItem() { return CPlayerPrefs::GetBool("buy_item", false); }
void CUtils::SetLikeFbPage(std::string_view id) { CPlayerPrefs::SetBool("like_page_" + std::string(id), true); }
bool CUtils::IsLikedFbPage(std::string_view id) { return CPlayerPrefs::GetBool("like_page_" + std::string(id), false); }

void CUtils::SetActionTime(std::string_view action) { SetActionTime(action, GetCurrentTime()); }
void CUtils::SetActionTime(std::string_view action, double time) { CPlayerPrefs::SetDouble(TimeKey(action), time); }
double CUtils::GetActionTime(std::string_view action) { return CPlayerPrefs::GetDouble(TimeKey(action), 0); }

bool CUtils::IsActionAvailable(std::string_view action, int time, bool availableFirstTime) {
    if (CPlayerPrefs::HasKey(TimeKey(action))) {
        // Truncation counts whole seconds only: 59.9 elapsed gives 59, which does not yet satisfy
        // a `time` of 60.
        const double elapsed = std::trunc(GetCurrentTime() - GetActionTime(action));
        // An unreadable stored time behaves like one from long ago rather than blocking the action.
        if (std::isnan(elapsed)) return true;
        constexpr double kMax = std::numeric_limits<int>::max();
        constexpr double kMin = std::numeric_limits<int>::min();
        // Clamped before the cast because converting a double outside int's range is undefined
        // behaviour.
        const int whole = static_cast<int>(elapsed > kMax ? kMax : elapsed < kMin ? kMin : elapsed);
        return whole >= time;
    }
    if (availableFirstTime) return true;
    // This query writes: the stored time sends later calls into the branch above. The
    // `availableFirstTime` answer stores nothing, so it repeats until the caller sets the time.
    SetActionTime(action);
    return false;
}

double CUtils::GetCurrentTime() { return Source() ? Source()() : DeviceLocalSeconds(); }
double CUtils::GetCurrentTimeInDays() { return GetCurrentTime() / 86400.0; }
void CUtils::SetTimeSource(TimeSource source) { Source() = std::move(source); }
