// The rate-the-game dialog: "yes" follows the store link and remembers that the player rated.
#pragma once

#include "screens/dialog/Dialog.h"

#include <functional>

class RateDialog : public Dialog {
public:
    // Opens the store page; set by whoever knows the platform's store (absent here: only the flag is kept).
    std::function<void()> onLink2Store;

    // Stays open: the player comes back from the store to the same screen.
    virtual void OnYesClick();
    virtual void OnNoClick();
};
