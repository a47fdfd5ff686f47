// Scene 1, world select: one entry per world of the chosen mode.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the scene under its index and name (ui/scenes/SceneIds.h).
void RegisterWorldSelectScene(engine::Engine& engine);
void BuildWorldSelectScene(engine::Engine& engine);
// Registers the "UnlockPackage" dialog template the world entries open. Call it at start-up, before the
// first scene is built: a scene's dialog controller picks up the templates registered when it is made.
void RegisterWorldDialogTemplates(engine::Engine& engine);

}  // namespace content
