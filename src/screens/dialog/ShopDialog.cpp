// The shop's buy buttons and its close.
#include "screens/dialog/ShopDialog.h"

#include "ads/TKBPlacements.h"
#include "screens/audio/Sound.h"

void ShopDialog::OnBuyProduct(int /*index*/) { Sound::PlayButtonClick(); }

void ShopDialog::Close() {
    Dialog::Close();
    TKBAdManager::RequestInterstitial();
}
