// Scene 3, the game: the board with its header, counters and buttons, and the dialogs it opens.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the templates of DialogType Win and SkipLevel. Call it at start-up, before the
// first scene is built: a scene's dialog controller picks up the templates registered when it is made.
void RegisterGameDialogTemplates(engine::Engine& engine);
// Registers the game scene under its index and name (ui/scenes/SceneIds.h).
void RegisterGameScene(engine::Engine& engine);
void BuildGameScene(engine::Engine& engine);

}  // namespace content
