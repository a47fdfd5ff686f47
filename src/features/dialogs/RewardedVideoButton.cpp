// The rewarded-video button's click and reward.
#include "features/dialogs/RewardedVideoButton.h"

#include "services/ads/TKBPlacements.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/toast/Toast.h"
#include "services/playerdata/ConfigController.h"
#include "services/playerdata/CurrencyController.h"
#include "ui/audio/Sound.h"

#include <string>

void RewardedVideoButton::Start() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.Add(this, [this] { OnClick(); });
}

void RewardedVideoButton::OnClick() {
    Sound::PlayButtonClick();
    // The video may end after the button is gone (the dialog closed, the scene changed); a watched
    // video pays all the same, so the reward needs nothing of the button.
    TKBAdManager::RequestRewardedVideo([] { PayReward(); });
}

void RewardedVideoButton::OnUserEarnedReward() { PayReward(); }

void RewardedVideoButton::PayReward() {
    const int amount = ConfigController::Config().rewardedVideoAmount;
    CurrencyController::CreditBalance(amount);
    if (Toast* toast = Toast::instance.get()) toast->ShowMessage(engine::TextContent::Format("获得{}宝石", {amount}), kToastSeconds);
}
