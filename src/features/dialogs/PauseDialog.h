// The pause dialog: game time stands still while it is open; its buttons (resume, replay, home, sound
// and music) carry the rest of its behaviour.
#pragma once

#include "ui/dialog/Dialog.h"

class PauseDialog : public Dialog {
public:
    void Show() override;
    // The game runs again from the moment the dialog starts to hide.
    void Close() override;

protected:
    // Leaving the scene from the dialog (its home button) destroys it without a close.
    void OnDestroy() override;
};
