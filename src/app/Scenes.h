// The scenes of the game by index, registered with the engine at start-up.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// Registers the shared templates and every scene of content::kSceneTable with its builder.
void RegisterScenes(engine::Engine& engine);

}  // namespace app
