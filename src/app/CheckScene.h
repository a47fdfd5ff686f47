// The engine check scene: Chinese text, a picture, a button, a motion and a timed label, to see at a
// glance (or in a screenshot) that drawing, text, input and timing all work.
#pragma once

namespace engine {
class Engine;
}

namespace app {

void BuildCheckScene(engine::Engine& engine);

}  // namespace app
