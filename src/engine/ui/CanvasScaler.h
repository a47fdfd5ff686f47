// Fits a canvas's reference resolution to the window: the canvas's output pixels per canvas unit.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Camera.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution = kReferenceResolution;
    // The reference while the window is wider than tall; zero keeps referenceResolution for every
    // shape. A canvas that sets it to the camera's (kLandscapeReferenceResolution) keeps one world unit
    // at 100 canvas units in both shapes.
    Vec2 landscapeReferenceResolution{};
    // The default keeps the whole portrait reference visible in any window.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // used by MatchWidthOrHeight: 0 width, 1 height

    // Follows the camera's reference in both shapes.
    void FollowScreenShape() { landscapeReferenceResolution = kLandscapeReferenceResolution; }
    Vec2 ReferenceFor(Vec2 screenPixels) const {
        return ReferenceForShape(screenPixels, referenceResolution, landscapeReferenceResolution);
    }
    float ScaleFactorFor(Vec2 screenPixels) const {
        return CanvasScaleFactor(screenPixels, ReferenceFor(screenPixels), screenMatchMode, matchWidthOrHeight);
    }
    // Canvas units <-> output pixels for the current window.
    float scaleFactor() const;
    Vec2 CanvasToPixels(Vec2 canvasUnits) const { return canvasUnits * scaleFactor(); }
    Vec2 PixelsToCanvas(Vec2 pixels) const { return pixels / scaleFactor(); }
};

}  // namespace engine
