// The rate dialog's answers.
#include "screens/dialog/RateDialog.h"

#include "screens/scenes/JobWorker.h"

void RateDialog::OnYesClick() {
    JobWorker::RateGame();
}

void RateDialog::OnNoClick() { Close(); }
