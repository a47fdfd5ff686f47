// The rate dialog's answers.
#include "screens/dialog/RateDialog.h"

#include "playerdata/CUtils.h"

void RateDialog::OnYesClick() {
    if (onLink2Store) onLink2Store();
    CUtils::SetRateGame();
}

void RateDialog::OnNoClick() { Close(); }
