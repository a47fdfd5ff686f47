// The gem shop dialog: the rewarded video that pays gems, and product rows whose buy buttons only say
// that this version sells nothing (no build of the game has a purchase service).
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "ui/dialog/Dialog.h"

#include <vector>

// Closing it is also where the interstitial "ins" is asked for.
class ShopDialog : public Dialog {
public:
    // Authored with the layout; nothing fills them at run time.
    std::vector<engine::Handle<engine::Text>> rubyNumbers;
    std::vector<engine::Handle<engine::Text>> prices;

    static constexpr const char* kNoPurchasesText = "当前版本暂不支持购买";
    static constexpr float kToastSeconds = 2;

    void OnBuyProduct(int index);
    void Close() override;
};
