// Scene 2, level select: the level buttons of the current world.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the scene under its index and name (ui/scenes/SceneIds.h).
void RegisterLevelSelectScene(engine::Engine& engine);
void BuildLevelSelectScene(engine::Engine& engine);

}  // namespace content
