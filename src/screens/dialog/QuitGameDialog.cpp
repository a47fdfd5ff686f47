// The quit confirmation's action.
#include "screens/dialog/QuitGameDialog.h"

#include "engine/core/Engine.h"

void QuitGameDialog::Quit() { engine().Quit(); }
