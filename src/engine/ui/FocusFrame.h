// A rectangle outline drawn over a UI element: four thin bars that follow its rectangle and take no hits.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct FocusFrame {
    // Builds the outline as a child of `target` (which has a RectTransform), `gap` canvas units outside its
    // edges, bars `thickness` units wide, drawn over the target and its children. Returns the outline's root.
    static GameObject* Build(GameObject* target, Color color, float thickness, float gap);
    static void SetColor(GameObject* frame, Color color);
};

}  // namespace engine
