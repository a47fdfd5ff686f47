// The outline's bars.
#include "engine/ui/FocusFrame.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine {

// Builds a rectangular outline from four image bars under a stretched child of the target, and
// recolours it later. As a child, the frame follows the target's rectangle. SetColor() expects the
// object Build() returned, since it looks for images among the direct children only.
GameObject* FocusFrame::Build(GameObject* target, Color color, float thickness, float gap) {
    Engine& e = target->engine();
    GameObject* root = e.CreateObject("FocusFrame", target);
    // Stretched over the target, grown by the gap on every side.
    root->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {2 * gap, 2 * gap});
    struct Bar {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size;
    };
    // Each bar's pivot lies on the edge it is anchored to, so thickness grows inwards from the
    // frame's border.
    const Bar bars[] = {
        {"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, thickness}},
        {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, thickness}},
        {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {thickness, 0}},
        {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {thickness, 0}},
    };
    for (const Bar& b : bars) {
        GameObject* bar = e.CreateObject(b.name, root);
        bar->AddComponent<RectTransform>()->Set(b.anchorMin, b.anchorMax, b.pivot, {0, 0}, b.size);
        auto* image = bar->AddComponent<Image>();
        image->color = color;
        // Keeps the outline from taking pointer hits meant for the target.
        image->raycastTarget = false;
    }
    return root;
}

void FocusFrame::SetColor(GameObject* frame, Color color) {
    if (frame == nullptr) return;
    for (const auto& bar : frame->children())
        if (auto* image = bar->GetComponent<Image>()) image->color = color;
}

}  // namespace engine
