// Home's back key.
#include "features/home/HomeBackKey.h"

#include "services/ads/TKBAdPlatform.h"
#include "services/ads/TKBGlobal.h"
#include "services/ads/TKBPanel.h"
#include "engine/core/Engine.h"
#include "ui/dialog/DialogController.h"

bool HomeBackKey::HostDecidesQuit(engine::Engine& engine) {
    const auto* platform = engine.FindService<TKBAdPlatform>();
    return platform != nullptr && platform->hostKind == TKBAdPlatform::HostKind::Jni && platform->HostReports() &&
           TKBAdManager::TKBGlobal::Manager() != nullptr;
}

void HomeBackKey::Start() { backKey_.Attach(*this); }

void HomeBackKey::Update() {
    if (!backKey_.PressedForScreen(*this, keyCode) || HostDecidesQuit(engine())) return;
    // An open privacy or age panel takes the press: back closes it and nothing else.
    if (TKBPanel::HoldsBackKey(engine())) return;
    if (DialogController* dialogs = DialogController::instance.get())
        dialogs->ShowDialog(DialogType::QuitGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}
