// Holding game time while the pause dialog is open.
#include "features/dialogs/PauseDialog.h"

#include "engine/core/Engine.h"
#include "features/dialogs/PauseHold.h"

void PauseDialog::Show() {
    Dialog::Show();
    engine().Service<PauseHold>().Hold();
}

void PauseDialog::Close() {
    // Releases the hold only for a dialog that is showing, so a second call does nothing.
    if (!IsShowing()) return;
    engine().Service<PauseHold>().Release();
    Dialog::Close();
}

void PauseDialog::OnDestroy() {
    // After a normal close, nothing is held and Release returns at once.
    if (auto* hold = engine().FindService<PauseHold>()) hold->Release();
    Dialog::OnDestroy();
}
