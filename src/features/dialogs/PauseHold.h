// Game time standing still while the pause dialog is open, in step with the ad module's own pause.
#pragma once

#include "engine/core/Engine.h"

// The ad module holds the time scale at 0 while a pausing interstitial is open and then puts back the
// scale it found when the ad began. Either pause may begin or end first, so neither can simply restore
// what it found: the ad may have found the game already paused here, and this pause may have found
// the game held by an ad. The hold therefore remembers the scale the game runs at, keeps the scale at
// 0 every frame while held, and once released sets the running scale again as soon as no ad holds the
// game any more (overriding an ad resume that put back a 0 it had found here).
class PauseHold : public engine::EngineService {
public:
    explicit PauseHold(engine::Engine& engine);

    void Hold();
    void Release();
    bool held() const { return held_; }
    // The scale the game goes back to.
    double runningScale() const { return runningScale_; }

private:
    void OnFrame();
    static bool AdHoldsGame();

    engine::Engine& engine_;
    bool held_ = false;
    bool restorePending_ = false;
    double runningScale_ = 1;
};
