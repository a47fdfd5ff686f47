// Every feature's dialog templates and the scenes' holder, registered once before any scene is built.
#pragma once

#include "engine/core/Engine.h"

namespace content {

// Templates first: every scene's dialog controller picks up the dialogs registered by then, and the
// holder's players come with the dialog templates. The game and the tests that build scenes without
// the app both call this, so a new dialog family is added here once.
void RegisterTemplates(engine::Engine& engine);

}  // namespace content
