// The celebration's texts from the stored totals, and where its buttons lead.
#include "features/daily/CelebrationDialog.h"

#include "features/daily/DailyPlay.h"
#include "features/play/MainController.h"
#include "rules/Const.h"
#include "services/playerdata/DailyProgress.h"
#include "services/playerdata/ModeCompletion.h"
#include "services/playerdata/Prefs.h"
#include "ui/scenes/SceneIds.h"
#include "ui/scenes/SceneLoading.h"
#include "ui/widgets/SceneKit.h"

#include <fmt/format.h>

// Fills the dialog once at its start from the current mode's stored totals, then waits for one of
// two buttons, each of which closes it before leading on. The reward comes from the live
// MainController; without one it stays 0 and the line says it was already claimed. Each text
// handle may be unset and is then skipped.
void CelebrationDialog::Start() {
    Dialog::Start();
    const std::string mode = Prefs::currentMode();
    totals = ModeCompletion::TotalsOf(mode);
    const ModeCompletion::Totals& t = totals;
    const int levels = Const::NUMWORLD * Const::NUMLEVEL;
    if (const MainController* mc = MainController::instance.get()) rewardPaid = mc->modeRewardPaid();
    if (engine::Text* x = modeLine.get())
        x->SetFormat("{}全部 {} 关已完成", {engine::TextArg::Message(content::scenekit::ModeTitle(mode)), levels});
    // Figures need no translation, so they are set verbatim. With 240 levels at three stars each,
    // the total reads 720.
    if (engine::Text* x = starsValue.get()) x->SetVerbatim(fmt::format("{} / {}", t.stars, levels * Prefs::MAX_STARS));
    if (engine::Text* x = movesValue.get()) x->SetVerbatim(std::to_string(t.moves));
    if (engine::Text* x = daysValue.get()) x->SetVerbatim(std::to_string(t.days));
    if (engine::Text* x = rewardLine.get()) {
        if (rewardPaid > 0)
            x->SetFormat("通关奖励 +{} 宝石", {rewardPaid});
        else
            x->SetText("通关奖励已领取");
    }
}

void CelebrationDialog::OnDailyClick() {
    // Ignores a tap once the dialog is no longer showing, so a second one cannot start the level
    // again.
    if (!IsShowing()) return;
    Close();
    DailyPlay::Start(engine(), DailyProgress::Today());
}

void CelebrationDialog::OnHomeClick() {
    if (!IsShowing()) return;
    Close();
    SceneLoading::LoadScene(content::kHomeScene, true);
}
