// The quit confirmation's action.
#include "features/dialogs/QuitGameDialog.h"

#include "engine/core/Engine.h"

void QuitGameDialog::Quit() { engine().Quit(); }
