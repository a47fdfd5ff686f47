// Fits a canvas's reference resolution to the window: the canvas's output pixels per canvas unit.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Camera.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution = kReferenceResolution;
    // The default keeps the whole portrait reference visible in any window.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // used by MatchWidthOrHeight: 0 width, 1 height

    float ScaleFactorFor(Vec2 screenPixels) const {
        return CanvasScaleFactor(screenPixels, referenceResolution, screenMatchMode, matchWidthOrHeight);
    }
    // Canvas units <-> output pixels for the current window.
    float scaleFactor() const;
    Vec2 CanvasToPixels(Vec2 canvasUnits) const { return canvasUnits * scaleFactor(); }
    Vec2 PixelsToCanvas(Vec2 pixels) const { return pixels / scaleFactor(); }
};

}  // namespace engine
