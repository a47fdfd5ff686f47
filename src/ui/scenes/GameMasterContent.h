// The persistent holder's template: the screen fader over everything, the effect and music players.
#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers kGameMasterTemplate; the sound and music templates must be registered when it is made.
void RegisterGameMasterTemplate(engine::Engine& engine);

}  // namespace content
