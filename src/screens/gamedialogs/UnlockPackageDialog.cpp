// Opening a world for a watched video.
#include "screens/gamedialogs/UnlockPackageDialog.h"

#include "ads/TKBPlacements.h"
#include "playerdata/CUtils.h"
#include "playerdata/Prefs.h"
#include "screens/audio/Sound.h"
#include "screens/scenes/WorldController.h"

// Trades a watched video for a world: the tap only requests the video, and the unlock waits for
// its callback.
void UnlockPackageDialog::OnUnlock() {
    Sound::PlayButtonClick();
    engine::Handle<UnlockPackageDialog> self(this);
    TKBAdManager::RequestRewardedVideo([self] {
        if (self) self->OnVideoEarned();
    });
}

void UnlockPackageDialog::OnVideoEarned() {
    CUtils::SetBuyItem();
    // Stored before the refresh below, so a world list redrawn from the preferences already finds
    // it open.
    Prefs::UnlockWorld(Prefs::currentMode(), worldIndex);
    if (WorldController* wc = WorldController::instance.get()) wc->UpdateUI();
    Close();
}
