// The rate-the-game dialog: "yes" follows the store link and remembers that the player rated.
#pragma once

#include "ui/dialog/Dialog.h"

// The store link is the scene's JobWorker's.
class RateDialog : public Dialog {
public:
    // Stays open: the player comes back from the store to the same screen.
    virtual void OnYesClick();
    virtual void OnNoClick();
};
