// The quit confirmation: its quit button ends the application, and so does the back key, so that
// back pressed twice on the home screen leaves the game.
#pragma once

#include "ui/dialog/Dialog.h"

class QuitGameDialog : public Dialog {
public:
    void Quit();
    void OnBackKey() override { Quit(); }
};
