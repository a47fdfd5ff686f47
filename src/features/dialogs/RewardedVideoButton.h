// A button that grants gems for a watched rewarded video.
#pragma once

#include "engine/core/Component.h"

class RewardedVideoButton : public engine::Component {
public:
    static constexpr float kToastSeconds = 3;

    void OnClick();
    // The reward callback: credits GameConfig.rewardedVideoAmount gems and says so.
    void OnUserEarnedReward();
    // The same, for a video that ends after the button is gone; the balance labels follow the credit.
    static void PayReward();

protected:
    void Start() override;
};
