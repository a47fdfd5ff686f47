// The gem shop dialog: product rows whose buy buttons only click (there is no store to buy from).
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"
#include "screens/dialog/Dialog.h"

#include <vector>

// Closing it is also where the interstitial "ins" is asked for.
class ShopDialog : public Dialog {
public:
    // Authored with the layout; nothing fills them at run time.
    std::vector<engine::Handle<engine::Text>> rubyNumbers;
    std::vector<engine::Handle<engine::Text>> prices;

    void OnBuyProduct(int index);
    void Close() override;
};
