// The pause hold's frame step and its hand-over with the ad module's pause.
#include "features/dialogs/PauseHold.h"

#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBVessaAdManager.h"

PauseHold::PauseHold(engine::Engine& engine) : engine_(engine) {
    // After the per-frame steps (the ad manager's among them), before anything waits on game time.
    engine.AddPhaseHook(engine::Phase::Routines, [this] { OnFrame(); });
}

bool PauseHold::AdHoldsGame() {
    const TKBAdManager::TKBVessaAdManager* manager = TKBAdManager::TKBGlobal::Manager();
    return manager != nullptr && manager->isPause;
}

void PauseHold::Hold() {
    if (held_) return;
    // At 0 the game is already held by an ad, which will hand back the scale it found; keep the last
    // known running scale then.
    if (engine_.timeScale() > 0) runningScale_ = engine_.timeScale();
    held_ = true;
    restorePending_ = false;
    engine_.SetTimeScale(0);
}

void PauseHold::Release() {
    if (!held_) return;
    held_ = false;
    restorePending_ = true;
    OnFrame();
}

void PauseHold::OnFrame() {
    if (held_) {
        if (engine_.timeScale() != 0) engine_.SetTimeScale(0);
        return;
    }
    if (!restorePending_ || AdHoldsGame()) return;
    restorePending_ = false;
    engine_.SetTimeScale(runningScale_);
}
