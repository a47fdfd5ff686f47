// Scene 0, home: the title sign, Play at the continue position, the two modes, sound and music.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers the scene under its index and name (ui/scenes/SceneIds.h).
void RegisterHomeScene(engine::Engine& engine);
void BuildHomeScene(engine::Engine& engine);

}  // namespace content
