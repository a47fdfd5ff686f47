// What each generic button does after its click sound.
#include "ui/scenes/GenericButtons.h"

#include "services/ads/TKBPlacements.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "ui/toast/Toast.h"
#include "services/playerdata/CUtils.h"
#include "services/playerdata/GameSettings.h"
#include "ui/dialog/DialogController.h"
#include "ui/scenes/JobWorker.h"
#include "ui/scenes/SceneLoading.h"

namespace {

// Turns clicks, and in two classes a watched key, into scene loads, dialogs, ad requests and
// links. Each button runs MyButton::OnButtonClick first and its own step after it. Scene changes
// go through SceneLoading, and dialogs through the scene's DialogController, which may be absent:
// Dialogs then logs who asked and returns null, so callers test the result.
DialogController* Dialogs(const char* who) {
    if (DialogController::instance) return DialogController::instance.get();
    engine::Log::ErrorF("{}: this scene has no dialog controller", who);
    return nullptr;
}

}  // namespace

void ButtonPlay::OnButtonClick() {
    MyButton::OnButtonClick();
    SceneLoading::LoadScene(gotoIndex, useScreenFader);
}

void ButtonGotoScene::Start() {
    MyButton::Start();
    backKey_.Attach(*this);
}

void ButtonGotoScene::Update() {
    // The key calls OnButtonClick itself, so it takes the same path as a touch, with the ad
    // request before the load.
    if (useKeyCode && backKey_.PressedForScreen(*this, keyCode)) OnButtonClick();
}

void ButtonGotoScene::OnButtonClick() {
    MyButton::OnButtonClick();
    TKBAdManager::RequestInterstitial();
    SceneLoading::LoadScene(sceneIndex, useScreenFader);
}

void ButtonReplay::OnButtonClick() {
    MyButton::OnButtonClick();
    // confirmWhen is tested before it is called, because calling an empty std::function throws.
    if (!showConfirmDialog || (confirmWhen && !confirmWhen())) {
        Replay();
        return;
    }
    if (auto* dialogs = Dialogs("replay")) {
        // The answer comes later, when this button may be gone, so the callback holds a handle and
        // tests it instead of keeping a bare pointer.
        engine::Handle<ButtonReplay> self(this);
        dialogs->ShowYesNoDialog({}, "重新开始游戏？", [self] {
            if (self) self->Replay();
        }, {}, DialogShow::STACK);
    }
}

void ButtonReplay::Replay() {
    TKBAdManager::RequestInterstitial();
    SceneLoading::ReloadScene(useScreenFader);
}

void ButtonPause::OnButtonClick() {
    MyButton::OnButtonClick();
    if (auto* dialogs = Dialogs("pause")) dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    TKBAdManager::RequestInterstitial();
}

void ButtonOpenDialog::OnButtonClick() {
    MyButton::OnButtonClick();
    if (dialogType == DialogType::Shop) TKBAdManager::RequestInterstitial();
    if (auto* dialogs = Dialogs("open dialog")) dialogs->ShowDialog(dialogType, dialogShow);
}

void ButtonQuitGame::OnButtonClick() {
    MyButton::OnButtonClick();
    engine::Application::Quit();
}

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    JobWorker::RateGame();
}

void ButtonMoreGames::Start() {
    MyButton::Start();
    // The opener reports a missing browser only after it has run, frames after the click.
    engine().Service<engine::ApplicationService>().onOpenURLFailed.Add(this, [this](const std::string& address) {
        // The event belongs to the application service, so failures of other links can arrive here
        // too; the comparison lets through just the address this button last asked for.
        if (address == requested_) SayNotOpened();
    });
}

void ButtonMoreGames::OnButtonClick() {
    MyButton::OnButtonClick();
    const std::string address = GameSettings::GetString(kAddressSetting, "");
    if (address.empty()) {
        engine::Log::ErrorF("more games: the setting {} is missing", kAddressSetting);
        SayNotOpened();
        return;
    }
    // Stored before OpenURL, since the failure handler may run inside that call and compares
    // against it.
    requested_ = address;
    // A failed start is reported through onOpenURLFailed at once; a refused address only by the result.
    const int before = notices_;
    // If the handler has already spoken, notices_ has gone from, say, 0 to 1 and no second toast
    // follows; if it is still 0, the refusal is told here.
    if (!engine::Application::OpenURL(address) && notices_ == before) SayNotOpened();
}

void ButtonMoreGames::SayNotOpened() {
    // Counted even when the scene has no toast, because OnButtonClick needs to know that the
    // failure was handled, not that it was seen.
    ++notices_;
    if (Toast* toast = Toast::instance.get()) toast->ShowMessage(kNotOpenedText, kToastSeconds);
}

void ButtonFacebookPage::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::SetLikeFbPage(facebookPageID);
}

void GotoScene::Start() { backKey_.Attach(*this); }

void GotoScene::Update() {
    // LoadScene is virtual, so a subclass's override also serves the key.
    if (useKeyCode && backKey_.PressedForScreen(*this, keyCode)) LoadScene();
}

void GotoScene::LoadScene() { SceneLoading::LoadScene(sceneIndex, useScreenFader); }
