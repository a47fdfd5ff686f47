// The shop's buy buttons and its close.
#include "screens/dialog/ShopDialog.h"

#include "ads/TKBPlacements.h"
#include "meta/toast/Toast.h"
#include "screens/audio/Sound.h"

void ShopDialog::OnBuyProduct(int /*index*/) {
    Sound::PlayButtonClick();
    if (Toast* toast = Toast::instance.get()) toast->ShowMessage(kNoPurchasesText, kToastSeconds);
}

void ShopDialog::Close() {
    Dialog::Close();
    TKBAdManager::RequestInterstitial();
}
