// The header shared by world select and level select: back button, title and the mode's name.
#pragma once

#include "ui/widgets/SceneKit.h"

#include <string_view>

namespace content::scenekit {

struct SelectHeaderParts {
    engine::Handle<engine::GameObject> back;
    engine::Handle<engine::GameObject> title;
    engine::Handle<engine::GameObject> subtitle;
};

// A back button to `backScene` (also on the back key) at the top left, the title and a subtitle.
SelectHeaderParts SelectHeader(engine::Engine& engine, Pictures& pics, engine::GameObject* canvas, int backScene,
                               std::string_view title, std::string_view subtitle);

// Places the header for the canvas's shape (lower in landscape, where height is short) and returns
// the y of its lower edge from the canvas's middle.
float ArrangeSelectHeader(const SelectHeaderParts& parts, const engine::LayoutFrame& frame);

}  // namespace content::scenekit
