// The menu scenes of the game (0 home, 1 world select, 2 level select) and the persistent holder.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Scene indexes; code refers to scenes by index only.
inline constexpr int kHomeScene = 0;
inline constexpr int kWorldSelectScene = 1;
inline constexpr int kLevelSelectScene = 2;
inline constexpr int kGameScene = 3;

// The persistent holder's template: the screen fader and the two audio players.
inline constexpr const char* kGameMasterTemplate = "GameMaster";

// Registers the holder's template and scenes 0, 1 and 2. The game scene (3) is registered elsewhere;
// its controller should name kGameMasterTemplate as its holder too.
void RegisterGameScenes(engine::Engine& engine);

// Each scene's builder, for tests that build one scene alone.
void BuildHomeScene(engine::Engine& engine);
void BuildWorldSelectScene(engine::Engine& engine);
void BuildLevelSelectScene(engine::Engine& engine);
void RegisterGameMasterTemplate(engine::Engine& engine);

}  // namespace content
