// The shop's buy buttons and its close.
#include "features/dialogs/ShopDialog.h"

#include "services/ads/TKBPlacements.h"
#include "ui/toast/Toast.h"
#include "ui/audio/Sound.h"

void ShopDialog::OnBuyProduct(int /*index*/) {
    Sound::PlayButtonClick();
    if (Toast* toast = Toast::instance.get()) toast->ShowMessage(kNoPurchasesText, kToastSeconds);
}

void ShopDialog::Close() {
    Dialog::Close();
    TKBAdManager::RequestInterstitial();
}
