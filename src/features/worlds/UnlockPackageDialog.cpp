// Opening a world for a watched video.
#include "features/worlds/UnlockPackageDialog.h"

#include "services/ads/TKBPlacements.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/Prefs.h"
#include "ui/audio/Sound.h"
#include "features/worlds/WorldController.h"


void UnlockPackageDialog::Start() {
    Dialog::Start();
    if (engine::Text* t = message.get()) t->SetFormat(kMessage, {worldIndex + 1});
}

void UnlockPackageDialog::OnUnlock() {
    Sound::PlayButtonClick();
    // The player may close the dialog (Escape) while the video plays; the world is earned all the same,
    // so the reward takes what it needs now and the dialog only if it is still there.
    engine::Handle<UnlockPackageDialog> self(this);
    TKBAdManager::RequestRewardedVideo([self, mode = Prefs::currentMode(), world = worldIndex] {
        Unlock(mode, world);
        if (self) self->Close();
    });
}

void UnlockPackageDialog::OnVideoEarned() {
    Unlock(Prefs::currentMode(), worldIndex);
    Close();
}

void UnlockPackageDialog::Unlock(const std::string& mode, int world) {
    {
        // The flag and the world it paid for are saved together, and at once.
        engine::PlayerPrefs::SavePoint save;
        CUtils::SetBuyItem();
        Prefs::UnlockWorld(mode, world);
    }
    if (WorldController* wc = WorldController::instance.get()) wc->UpdateUI();
}
