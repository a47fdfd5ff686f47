// Scene 3, the game: the board with its header, counters and buttons, and the dialogs it opens.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the "Win", "SkipLevel" and "UnlockPackage" dialog templates and the game scene (index 3).
// Call it at start-up, before the first scene is built: a scene's dialog controller picks up the
// templates registered when it is made.
void RegisterGameSceneAndDialogs(engine::Engine& engine);

// The parts, for tests that build them alone.
void RegisterGameDialogTemplates(engine::Engine& engine);
void BuildGameScene(engine::Engine& engine);

}  // namespace content
