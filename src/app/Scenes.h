// The scenes of the game by index, registered with the engine at start-up.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// The engine check scene stands outside the game's flow (0-3 the game's scenes, 4 the level editor).
constexpr int kCheckSceneIndex = 9;

void RegisterScenes(engine::Engine& engine);

}  // namespace app
