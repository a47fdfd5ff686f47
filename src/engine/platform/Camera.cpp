// Screen fitting and the camera's screen <-> world conversion.
#include "engine/platform/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Works out how many output pixels a world unit covers in a window and converts points between
// screen and world with it. The window's shape picks a reference size, this function fits it, and
// the factor times kCanvasUnitsPerWorldUnit goes into a CameraView, a snapshot that does not
// follow later changes. Cameras join the Cameras list when enabled and leave it when disabled.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    switch (mode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float m = std::clamp(match, 0.f, 1.f);
    // With sx 2, sy 0.5 and m 0.5 this gives 1, where a plain average would give 1.25. The size
    // check above keeps both log2 arguments positive.
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

Vec2 ReferenceForShape(Vec2 screen, Vec2 portrait, Vec2 landscape) {
    const bool wide = screen.x > screen.y;
    // A square window is not wide, so it takes the portrait reference.
    return wide && landscape.x > 0 && landscape.y > 0 ? landscape : portrait;
}

Vec3 CameraView::ScreenToWorldPoint(Vec3 screen) const {
    // At 100 pixels per unit on a 1080-wide screen, x = 1080 lands 5.4 units right of the centre.
    // z is only offset, never scaled.
    return {centre.x + (screen.x - screenSize.x / 2) / pixelsPerUnit,
            centre.y + (screen.y - screenSize.y / 2) / pixelsPerUnit, centre.z + screen.z};
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
    return {(world.x - centre.x) * pixelsPerUnit + screenSize.x / 2,
            (world.y - centre.y) * pixelsPerUnit + screenSize.y / 2, world.z - centre.z};
}

CameraView CameraView::Default(Vec2 screenSize, Vec3 centre) {
    CameraView v;
    v.centre = centre;
    v.screenSize = screenSize;
    const Vec2 reference = ReferenceForShape(screenSize, kReferenceResolution, kLandscapeReferenceResolution);
    // A 540 x 1200 window gives min(0.5, 0.625) = 0.5, so 50 pixels per unit and 24 units of
    // visible height.
    v.pixelsPerUnit = CanvasScaleFactor(screenSize, reference, ScreenMatchMode::Expand) *
                      kCanvasUnitsPerWorldUnit;
    return v;
}

CameraView CameraView::Main(Engine& engine) {
    if (Camera* c = engine.Service<Cameras>().Main()) return c->view();
    return Default(engine.Service<Screen>().size());
}

CameraView Camera::view() const {
    const Vec2 screen = engine().Service<Screen>().size();
    CameraView v;
    v.centre = gameObject()->position();
    v.screenSize = screen;
    const Vec2 reference = ReferenceForShape(screen, referenceResolution, landscapeReferenceResolution);
    v.pixelsPerUnit = CanvasScaleFactor(screen, reference, ScreenMatchMode::Expand) *
                      kCanvasUnitsPerWorldUnit;
    return v;
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    return e ? e->Service<Cameras>().Main() : nullptr;
}

void Camera::OnEnable() { engine().Service<Cameras>().Add(this); }
void Camera::OnDisable() { engine().Service<Cameras>().Remove(this); }

void Cameras::Add(Camera* c) {
    // Prevents duplicates; a camera added again moves to the end.
    Remove(c);
    cameras_.emplace_back(c);
}

void Cameras::Remove(Camera* c) {
    // Also sweeps out handles whose camera has been destroyed.
    std::erase_if(cameras_, [c](const Handle<Camera>& h) { return !h || h.get() == c; });
}

Camera* Cameras::Main() const {
    // isMain is read at each lookup, so changing it needs no new registration.
    for (const auto& h : cameras_)
        if (Camera* c = h.get(); c && c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
