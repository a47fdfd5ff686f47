// Holding game time while the pause dialog is open.
#include "screens/dialog/PauseDialog.h"

#include "engine/core/Engine.h"
#include "screens/dialog/PauseHold.h"

// Show takes the shared time hold, and Close or OnDestroy gives it back; Release ignores a repeat,
// so a close followed by destruction is harmless.
void PauseDialog::Show() {
    Dialog::Show();
    engine().Service<PauseHold>().Hold();
}

void PauseDialog::Close() {
    if (!IsShowing()) return;
    engine().Service<PauseHold>().Release();
    Dialog::Close();
}

void PauseDialog::OnDestroy() {
    if (auto* hold = engine().FindService<PauseHold>()) hold->Release();
    Dialog::OnDestroy();
}
