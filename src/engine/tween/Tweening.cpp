// The tween builders and the cancel and query calls.
#include "engine/tween/Tweening.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenKinds.h"
#include "engine/tween/TweenService.h"

#include <stdexcept>

namespace engine::tween {
namespace {

// Builds each kind of tween and hands it to the TweenService of the object's engine. ServiceFor
// picks that service, falling back to the current engine when there is no object, so callers still
// get a Tween to configure. Bad input is logged and becomes a tween with a null target: its first
// Advance finds the target not alive and drops it before any Begin, Apply or completion. The
// cancel and query calls use FindService and treat a null result as having no tweens.
TweenService& ServiceFor(const GameObject* object, const char* kind) {
    if (object != nullptr) return object->engine().Service<TweenService>();
    Log::ErrorF("{} tween without an object; it never runs", kind);
    Engine* e = Engine::Current();
    if (e == nullptr) throw std::invalid_argument("tween made with no engine running");
    return e->Service<TweenService>();
}

Tween& AddPosition(GameObject* object, TweenSpace space, PositionTween::Mode mode, Vec3 value, double seconds) {
    return ServiceFor(object, "move").Add(std::make_unique<PositionTween>(object, space, mode, value, seconds));
}

Tween& AddPath(GameObject* object, TweenSpace space, std::vector<Vec3> points, double seconds) {
    // Looked up with the real object, so an empty path still lands in that object's engine
    // although its tween gets no object.
    auto& service = ServiceFor(object, "path");
    if (points.empty()) {
        // An empty path cannot place the object anywhere; the tween ends without moving or completing.
        Log::Error("path tween without points; it never runs");
        return service.Add(std::make_unique<PathTween>(nullptr, space, std::move(points), seconds));
    }
    return service.Add(std::make_unique<PathTween>(object, space, std::move(points), seconds));
}

}  // namespace

Tween& MoveLocal(GameObject* object, Vec3 target, double seconds) {
    return AddPosition(object, TweenSpace::Local, PositionTween::Mode::To, target, seconds);
}

// The offset is added when the motion begins, not here: two such calls chained by OnComplete add
// up, (1,0,0) twice from the origin ending at (2,0,0).
Tween& MoveLocalBy(GameObject* object, Vec3 offset, double seconds) {
    return AddPosition(object, TweenSpace::Local, PositionTween::Mode::By, offset, seconds);
}

Tween& Move(GameObject* object, Vec3 worldTarget, double seconds) {
    return AddPosition(object, TweenSpace::World, PositionTween::Mode::To, worldTarget, seconds);
}

Tween& MoveBy(GameObject* object, Vec3 worldOffset, double seconds) {
    return AddPosition(object, TweenSpace::World, PositionTween::Mode::By, worldOffset, seconds);
}

// A single point gives a curve of length 0: the object sits on that point until the duration is
// over, and the tween then completes as usual.
Tween& MoveLocalPath(GameObject* object, std::vector<Vec3> points, double seconds) {
    return AddPath(object, TweenSpace::Local, std::move(points), seconds);
}

Tween& MovePath(GameObject* object, std::vector<Vec3> worldPoints, double seconds) {
    return AddPath(object, TweenSpace::World, std::move(worldPoints), seconds);
}

// With SetSpeed the length is the distance between the scale vectors: (1,1,1) to (3,1,1) at speed
// 4 takes 0.5 s.
Tween& ScaleTo(GameObject* object, Vec3 target, double seconds) {
    return ServiceFor(object, "scale").Add(std::make_unique<ScaleTween>(object, target, seconds));
}

Tween& FadeTo(Component* component, Fadeable* target, float alpha, double seconds) {
    GameObject* object = component != nullptr ? component->gameObject() : nullptr;
    // Handled apart from a missing object, because here the object can still name itself in the
    // log and supply its engine.
    if (object != nullptr && target == nullptr) {
        Log::ErrorF("alpha tween on {} without anything to fade; it never runs", object->Path());
        return object->engine().Service<TweenService>().Add(std::make_unique<AlphaTween>(nullptr, nullptr, alpha, seconds));
    }
    // A component without a game object is passed on as null, the same as no component at all.
    return ServiceFor(object, "alpha").Add(std::make_unique<AlphaTween>(object ? component : nullptr, target, alpha, seconds));
}

Tween& Value(GameObject* owner, float from, float to, double seconds, std::function<void(float)> setter) {
    auto& service = ServiceFor(owner, "value");
    if (!setter) {
        Log::Error("value tween without a setter; it never runs");
        // Cleared only after ServiceFor has used the owner, so the tween joins the owner's engine
        // and a single error is logged.
        owner = nullptr;
    }
    return service.Add(std::make_unique<ValueTween>(owner, from, to, seconds, std::move(setter)));
}

void Cancel(TweenId id) {
    if (Engine* e = Engine::Current())
        if (auto* s = e->FindService<TweenService>()) s->Cancel(id);
}

// A tween made without a valid target still counts as running here until its first step drops it.
bool IsRunning(TweenId id) {
    Engine* e = Engine::Current();
    auto* s = e ? e->FindService<TweenService>() : nullptr;
    return s != nullptr && s->IsRunning(id);
}

void CancelAll(GameObject* object) {
    if (object == nullptr) return;
    if (auto* s = object->engine().FindService<TweenService>()) s->CancelAll(object);
}

bool IsTweening(GameObject* object) {
    if (object == nullptr) return false;
    auto* s = object->engine().FindService<TweenService>();
    return s != nullptr && s->IsTweening(object);
}

}  // namespace engine::tween
