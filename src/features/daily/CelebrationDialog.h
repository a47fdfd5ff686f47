// The celebration after a mode's last level: the mode's totals, the reward it paid, and the daily level.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "services/playerdata/ModeCompletion.h"
#include "ui/dialog/Dialog.h"

class CelebrationDialog : public Dialog {
public:
    engine::Handle<engine::Text> modeLine;    // "经典模式 240 关全部完成"
    engine::Handle<engine::Text> starsValue;  // "712 / 720"
    engine::Handle<engine::Text> movesValue;
    engine::Handle<engine::Text> daysValue;
    engine::Handle<engine::Text> rewardLine;  // the gems this finish paid, or that they were paid before

    // What the texts show, set by the start step: the mode's totals and the gems paid at the finish
    // that opened the dialog (0 when the mode's reward was paid before).
    ModeCompletion::Totals totals;
    int rewardPaid = 0;

    // Today's daily level.
    void OnDailyClick();
    // Back to the home screen.
    void OnHomeClick();

protected:
    void Start() override;
};
