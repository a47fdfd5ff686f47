// The quit confirmation: its quit button ends the application.
#pragma once

#include "screens/dialog/Dialog.h"

class QuitGameDialog : public Dialog {
public:
    void Quit();
};
