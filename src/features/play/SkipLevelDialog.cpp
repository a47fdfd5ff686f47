// The skip price in the message and the paid skip.
#include "features/play/SkipLevelDialog.h"

#include "services/ads/TKBPlacements.h"
#include "engine/platform/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "ui/toast/Toast.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/CurrencyController.h"
#include "features/play/Board.h"
#include "features/play/MainController.h"
#include "ui/audio/Sound.h"
#include "ui/dialog/DialogController.h"

#include <fmt/format.h>

void SkipLevelDialog::Start() {
    Dialog::Start();
    engine::Text* t = message.get();
    if (t == nullptr) return;
    // The pattern stays the message id; the price is its value.
    const std::string pattern = t->content().id;
    try {
        (void)fmt::format(fmt::runtime(pattern), ConfigController::Config().skipLevelCost);
    } catch (const fmt::format_error& e) {
        engine::Log::ErrorF("skip-level dialog: message pattern \"{}\" cannot take the price: {}", pattern, e.what());
        return;
    }
    t->SetFormat(pattern, {ConfigController::Config().skipLevelCost});
}

void SkipLevelDialog::OnYes() {
    // A second tap while the dialog hides would pay and complete the level twice.
    if (!IsShowing()) return;
    Sound::PlayButtonClick();
    MainController* mc = MainController::instance.get();
    if (mc != nullptr && mc->isComplete) {
        // The track closed while the dialog was open: the level is won already and nothing is sold;
        // the skip only brings a rolling ball home, and the level-complete dialog follows its arrival.
        Close();
        if (Board* board = Board::instance.get()) board->FinishBallRun();
        return;
    }
    TKBAdManager::RequestInterstitial();
    if (mc == nullptr) {
        // Nothing to complete: taking the gems would sell nothing.
        engine::Log::Error("skip-level dialog: there is no game scene controller to complete the level; nothing is paid");
        return;
    }
    {
        // The gems and the skipped level's completion reach the disk in one save, or neither does.
        engine::PlayerPrefs::SavePoint save;
        if (!CurrencyController::DebitBalance(ConfigController::Config().skipLevelCost)) {
            if (Toast* toast = Toast::instance.get()) toast->ShowMessage(kNotEnoughGems, kToastSeconds);
            // Where the gems come from; closing the shop brings this dialog back to pay.
            if (DialogController* dialogs = DialogController::instance.get())
                dialogs->ShowDialog(DialogType::Shop, DialogShow::STACK);
            return;
        }
        mc->OnComplete();
        mc->OnBallToGoal();
    }
    Close();
}
