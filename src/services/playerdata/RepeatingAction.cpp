// Repeating trigger over a stored action time.
#include "services/playerdata/RepeatingAction.h"

#include "services/playerdata/CPlayerPrefs.h"
#include "services/playerdata/CUtils.h"

void RepeatingAction::Start() {
    // Back-dating the first time makes the first firing come inTimeSeconds after this start.
    if (!CPlayerPrefs::HasKey(actionName + "_time"))
        CUtils::SetActionTime(actionName, CUtils::GetCurrentTime() - repeatRateSeconds + inTimeSeconds);
    UpdateAction();
}

void RepeatingAction::UpdateAction() {
    if (!CUtils::IsActionAvailable(actionName, repeatRateSeconds, true)) return;
    CUtils::SetActionTime(actionName);
    onActionReached();
}
