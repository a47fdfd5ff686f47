// The base of everything a canvas draws: colour, opacity, hit-test flag, and the drawing helpers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Camera.h"
#include "engine/platform/Renderer.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class GameObject;
class RectTransform;

// What one canvas draw needs to map an element's local rectangles to output pixels.
struct UIDrawContext {
    Renderer& renderer;
    CameraView view;
    Vec2 outputScale{1, 1};   // output pixels per screen pixel (a high-dpi window)
    float groupAlpha = 1;     // product of the enclosing canvas groups
    float canvasScale = 1;    // output pixels per canvas unit of the canvas being drawn

    // Window pixels (top-left origin) of a world point.
    Vec2 ToWindow(Vec3 world) const;
    // Draws `src` of a texture over `local` (a rectangle in `object`'s local space).
    void DrawTexture(const GameObject& object, const Texture& texture, const Rect& src, const Rect& local,
                     Color tint) const;
    // A solid rectangle; output rectangles cannot turn, so a turned one fills its upright bounds.
    void FillLocalRect(const GameObject& object, const Rect& local, Color color) const;
    // The upright output-pixel bounds of a local rectangle.
    Rect WindowBounds(const GameObject& object, const Rect& local) const;
};

class Graphic : public Component, public Fadeable {
public:
    Color color = Color::White();
    // Hit by pointer events (as the topmost element under the pointer); off for decorations.
    bool raycastTarget = true;

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override {
        if (color.a == a) return;
        color.a = a;
        MarkDirty();
    }
    // Set by controls (pressed, disabled, hover looks); multiplies the colour without changing it.
    void SetTint(Color tint) {
        if (tint_ == tint) return;
        tint_ = tint;
        MarkDirty();
    }
    Color tint() const { return tint_; }
    Color DrawColor(float groupAlpha) const;

    RectTransform* rectTransform() const;
    // Is the world point on this element? Default: inside the rectangle.
    virtual bool Raycast(Vec3 world) const;
    virtual void Draw(const UIDrawContext& ctx) = 0;

protected:
    void Awake() override;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
