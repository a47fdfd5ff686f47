// The skip price in the message and the paid skip.
#include "screens/gamedialogs/SkipLevelDialog.h"

#include "ads/TKBPlacements.h"
#include "engine/platform/Log.h"
#include "meta/toast/Toast.h"
#include "playerdata/ConfigController.h"
#include "playerdata/CurrencyController.h"
#include "puzzle/game/MainController.h"
#include "screens/audio/Sound.h"

#include <fmt/format.h>

// Fills the skip price into the message when the dialog starts, and on a yes charges that same
// configured price before completing the level.
void SkipLevelDialog::Start() {
    Dialog::Start();
    engine::Text* t = message.get();
    if (t == nullptr) return;
    try {
        // The authored text is itself the pattern, known only at run time, hence fmt::runtime; a
        // malformed one throws before SetText runs, so the message stays as it was.
        t->SetText(fmt::format(fmt::runtime(t->text()), ConfigController::Config().skipLevelCost));
    } catch (const fmt::format_error& e) {
        engine::Log::ErrorF("skip-level dialog: message pattern \"{}\" cannot take the price: {}", t->text(), e.what());
    }
}

void SkipLevelDialog::OnYes() {
    // A second tap while the dialog hides would pay and complete the level twice.
    if (!IsShowing()) return;
    Sound::PlayButtonClick();
    TKBAdManager::RequestInterstitial();
    // The debit decides everything after it: when refused, the level is left alone and the return
    // skips Close, so the dialog stays open.
    if (!CurrencyController::DebitBalance(ConfigController::Config().skipLevelCost)) {
        if (Toast* toast = Toast::instance.get()) toast->ShowMessage(kNotEnoughGems, kToastSeconds);
        return;
    }
    if (MainController* mc = MainController::instance.get()) {
        mc->OnComplete();
        mc->OnBallToGoal();
    } else {
        engine::Log::Error("skip-level dialog: paid, but there is no game scene controller to complete the level");
    }
    Close();
}
