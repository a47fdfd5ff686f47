// The scenes of the game by index, registered with the engine at start-up.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// Until the home scene exists the engine check scene stands at index 0.
constexpr int kCheckSceneIndex = 0;

void RegisterScenes(engine::Engine& engine);

}  // namespace app
