// The rate dialog's answers.
#include "features/dialogs/RateDialog.h"

#include "ui/scenes/JobWorker.h"

void RateDialog::OnYesClick() {
    JobWorker::RateGame();
}

void RateDialog::OnNoClick() { Close(); }
