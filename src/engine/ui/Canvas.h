// The root of a UI tree: how it is placed (over the screen or in the world) and its drawing order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class RectTransform;
class ShapeLayout;

class Canvas : public Component {
public:
    enum class RenderMode {
        // Covers the window: centred on the main camera, sized to the window in canvas units (the
        // CanvasScaler's fit) and scaled so one canvas unit is 1/100 world unit at the default fit.
        ScreenSpace,
        // Placed by its own transform and RectTransform, like any world object.
        WorldSpace,
    };

    RenderMode renderMode = RenderMode::ScreenSpace;
    // Canvases draw by ascending order (later ones on top) and are hit in the reverse order.
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // A root screen-space canvas sizes its own rectangle from the window.
    bool drivesOwnRect() const { return renderMode == RenderMode::ScreenSpace && isRootCanvas(); }
    // Output pixels per canvas unit at this canvas's own scale (the scaler's factor, else 1 in screen
    // space; in world space what the main camera makes of the canvas's world scale).
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units for the current window (screen space).
    Vec2 canvasSize() const;
    // Puts a root screen-space canvas over the main camera's view.
    void ApplyPlacement();
    RectTransform* rectTransform() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Keeps the enabled root canvases and runs the layout pass before input routing and before drawing.
class Canvases : public EngineService {
public:
    explicit Canvases(Engine& engine);
    void Add(Canvas* c);
    void Remove(Canvas* c);
    // Enabled root canvases in drawing order (sorting order, then the order they were enabled in).
    const std::vector<Canvas*>& Ordered();
    // Shape layouts, refreshed in the order they were enabled (a screen's before its dialogs').
    void AddLayout(ShapeLayout* l);
    void RemoveLayout(ShapeLayout* l);
    // Places every root canvas, lays out the shape layouts whose area changed, and moves anchored
    // rectangles whose parents changed size.
    void LayoutPass();

private:
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<ShapeLayout>> layouts_;
    std::vector<Canvas*> ordered_;
};

}  // namespace engine
