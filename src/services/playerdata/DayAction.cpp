// Once-a-day trigger.
#include "services/playerdata/DayAction.h"

#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CUtils.h"

#include <cmath>

// Compares today's day number with the stored one: with dayInterval 2 and last 100, day 101
// returns and day 102 stores itself, then fires.
void DayAction::Start() {
    const int today = static_cast<int>(std::trunc(CUtils::GetCurrentTimeInDays()));
    const std::string key = "day_action_" + actionName;
    const int last = CPlayerPrefs::GetInt(key, -1);
    if (static_cast<long long>(today) - last < dayInterval) return;
    CPlayerPrefs::SetInt(key, today);
    onActionReached();
}
