// The shop's buy buttons.
#include "screens/dialog/ShopDialog.h"

#include "screens/audio/Sound.h"

void ShopDialog::OnBuyProduct(int /*index*/) { Sound::PlayButtonClick(); }
