// The dialog templates and the scene pieces that go with them (controller, overlay, toast, praise
// badge, sound and music players), registered under the names scenes instantiate.
//
// What a scene needs for these pieces (each a root object, made with Engine::Instantiate):
//   "DialogController"  every scene that opens dialogs; its template slots are filled with every
//                       dialog template registered when it is made (the game's and the world select's
//                       dialogs join as soon as their Register...DialogTemplates have run).
//   "DialogOverlay"     under all dialogs; catches touches while any dialog is open or hiding.
//   "Sound", "Music"    one each per scene (Sound.instance, Music.instance); clips from the sound manifest.
//   "Toast"             scenes that show notices (Toast.instance).
//   "Compliment"        where praise is shown; not reachable through a static.
// Dialogs and the toast carry their own screen canvases (drawing orders in DialogLook.h), so they
// need no parent; the scene's main camera places them.
#pragma once

#include "engine/core/Engine.h"
#include "ui/TemplateNames.h"

namespace content {

// The templates of the generic kinds (DialogType Pause, YesNo, Ok, Shop, QuitGame, RateGame), each
// registered under its kind's name. The Pause dialog's buttons are named "Resume", "Replay" (asks first),
// "Home" (scene 0), "Sound" and "Music".
void RegisterDialogTemplates(engine::Engine& engine);

}  // namespace content
