// Scene 1, world select: one entry per world of the chosen mode.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the scene under its index and name (ui/scenes/SceneIds.h).
void RegisterWorldSelectScene(engine::Engine& engine);
void BuildWorldSelectScene(engine::Engine& engine);

}  // namespace content
