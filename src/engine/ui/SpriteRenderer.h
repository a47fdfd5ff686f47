// A picture on a world object (outside any canvas), drawn through the main camera before the UI.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/Renderer.h"
#include "engine/tween/Fadeable.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace engine {

class SpriteRenderer : public Component, public Fadeable {
public:
    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) { sprite_ = std::move(s); }
    Color color = Color::White();
    // Higher orders draw on top; equal orders keep the object tree's order.
    int sortingOrder = 0;
    // Texture pixels per world unit: at 100 a picture is as large as it would be on the reference canvas.
    float pixelsPerUnit = 100;

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    // The picture's rectangle in local units, centred on the object.
    Rect LocalBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    SpriteRef sprite_;
};

// Draws the enabled sprite renderers each frame, under the canvases.
class SpriteRenderers : public EngineService {
public:
    static constexpr int kDrawOrder = 0;
    explicit SpriteRenderers(Engine& engine);
    void Add(SpriteRenderer* s);
    void Remove(SpriteRenderer* s);

private:
    void Draw(Renderer& renderer);
    Engine& engine_;
    std::vector<Handle<SpriteRenderer>> sprites_;
    std::vector<SpriteRenderer*> drawList_;  // kept between frames so drawing does not allocate
};

}  // namespace engine
