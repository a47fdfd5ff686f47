// The header shared by world select and level select: back button, title and the mode's name.
#pragma once

#include "ui/widgets/SceneKit.h"

#include <string_view>

namespace content::scenekit {

// A back button to `backScene` (also on the back key) at the top left, the title and a subtitle.
void SelectHeader(engine::Engine& engine, Pictures& pics, engine::GameObject* canvas, int backScene,
                  engine::TextContent title, engine::TextContent subtitle);

}  // namespace content::scenekit
