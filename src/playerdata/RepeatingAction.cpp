// Repeating trigger over a stored action time.
#include "playerdata/RepeatingAction.h"

#include "playerdata/CPlayerPrefs.h"
#include "playerdata/CUtils.h"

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
