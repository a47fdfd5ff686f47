// Draws every enabled root canvas through the renderer: depth first, later siblings on top.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Renderer.h"

#include <optional>

namespace engine {

class GameObject;
struct UIDrawContext;

class UIRenderer : public EngineService {
public:
    // After world drawers (lower orders), so the UI covers the world.
    static constexpr int kDrawOrder = 100;

    explicit UIRenderer(Engine& engine);
    void Draw(Renderer& renderer);

private:
    void DrawNode(GameObject& object, UIDrawContext& ctx, const std::optional<Rect>& clip);

    Engine& engine_;
};

}  // namespace engine
