// Building tweens: one call per motion the game makes, each returning the tween to configure in place,
// for example tween::MoveLocal(tile, centre, 0.03).OnComplete([this] { OnTileMoveComplete(); }).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/CatmullRom.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

namespace tween {

// A tween needs a live object. Without one the call is logged and the tween it returns never moves and
// never completes; with no engine at all there is nothing to hand back, and std::invalid_argument is
// thrown.

// Position in the parent's space (local) or in world space, to a target or by an offset. For a speed
// instead of a time, pass 0 seconds and call SetSpeed.
Tween& MoveLocal(GameObject* object, Vec3 target, double seconds);
Tween& MoveLocalBy(GameObject* object, Vec3 offset, double seconds);
Tween& Move(GameObject* object, Vec3 worldTarget, double seconds);
Tween& MoveBy(GameObject* object, Vec3 worldOffset, double seconds);

// Along the Catmull-Rom curve through `points` (the first is where the object starts), at constant
// speed along the curve.
Tween& MoveLocalPath(GameObject* object, std::vector<Vec3> points, double seconds);
Tween& MovePath(GameObject* object, std::vector<Vec3> worldPoints, double seconds);

Tween& ScaleTo(GameObject* object, Vec3 target, double seconds);

// Alpha of a component that can fade; the tween ends with that component or its object.
Tween& FadeTo(Component* component, Fadeable* target, float alpha, double seconds);
template <class C>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<Fadeable, C>
Tween& FadeTo(C* target, float alpha, double seconds) {
    return FadeTo(static_cast<Component*>(target), static_cast<Fadeable*>(target), alpha, seconds);
}

// Any float, through a setter, for as long as `owner` lives.
Tween& Value(GameObject* owner, float from, float to, double seconds, std::function<void(float)> setter);

// Through the running engine; nothing happens when there is none.
void Cancel(TweenId id);
bool IsRunning(TweenId id);
// Through the object's engine; every tween driving this object, alpha tweens of its components too.
void CancelAll(GameObject* object);
bool IsTweening(GameObject* object);

}  // namespace tween
}  // namespace engine
