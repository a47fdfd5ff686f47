// The pause dialog: its buttons (resume, replay, home, sound and music) carry all of its behaviour.
#pragma once

#include "screens/dialog/Dialog.h"

class PauseDialog : public Dialog {};
