// The main camera: an orthographic view of the world, and the conversions between screen and world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// How a canvas of a reference size is fitted to a window.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend (in log space) between matching the width (0) and the height (1)
    Expand,              // the whole reference stays visible; the window shows more on one axis
    Shrink,              // the reference covers the window; one axis is cut
};

// Output pixels per canvas unit for a window of `screen` pixels.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float matchWidthOrHeight = 0);

constexpr Vec2 kReferenceResolution{1080, 1920};
// The reference a window wider than tall is laid out on: the portrait reference turned on its side,
// so a canvas unit keeps its size from portrait to landscape on the same display.
constexpr Vec2 kLandscapeReferenceResolution{1920, 1080};

// The reference that fits a window of `screen` pixels: `landscape` while the window is wider than
// tall, unless it is zero (one reference for every shape).
Vec2 ReferenceForShape(Vec2 screen, Vec2 portrait, Vec2 landscape);
// The board's local units (canvas units) per world unit; the drag and ball code rely on it.
constexpr float kCanvasUnitsPerWorldUnit = 100;

// The mapping of one camera for one window size, as a value. Screen points are pixels with the origin
// at the bottom-left (y up), as Input::mousePosition gives them.
//
// The view is centred on the camera and spans the fitted reference canvas: at the reference aspect
// (1080 x 1920, or 1920 x 1080 for a window wider than tall) it shows exactly 10.8 x 19.2 (19.2 x
// 10.8) world units; a wider or taller window shows more world on that axis. So a screen-space canvas scaled 1/100 and centred on the camera lines up pixel for
// pixel, and screen-to-world works the same for UI and world objects.
struct CameraView {
    Vec3 centre;               // world point at the middle of the screen
    Vec2 screenSize{1080, 1920};
    float pixelsPerUnit = 100;  // output pixels per world unit

    float orthographicSize() const { return screenSize.y / (2 * pixelsPerUnit); }  // half-height, world units
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The main camera's view, or when a scene has no camera the default view centred on the origin.
    static CameraView Main(Engine& engine);
    static CameraView Default(Vec2 screenSize, Vec3 centre = {});
};

class Camera : public Component {
public:
    // The first active, enabled camera marked main in the running engine; nullptr when there is none.
    static Camera* main();

    bool isMain = true;
    // Fitted with ScreenMatchMode::Expand; the landscape one while the window is wider than tall.
    Vec2 referenceResolution = kReferenceResolution;
    Vec2 landscapeReferenceResolution = kLandscapeReferenceResolution;

    CameraView view() const;
    float orthographicSize() const { return view().orthographicSize(); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return view().ScreenToWorldPoint(screen); }
    Vec3 WorldToScreenPoint(Vec3 world) const { return view().WorldToScreenPoint(world); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Keeps the enabled cameras in enable order so the main one can be found without a tree walk.
class Cameras : public EngineService {
public:
    explicit Cameras(Engine&) {}
    void Add(Camera* c);
    void Remove(Camera* c);
    Camera* Main() const;

private:
    std::vector<Handle<Camera>> cameras_;
};

}  // namespace engine
