// Start values and per-frame values of the tween kinds.
#include "engine/tween/TweenKinds.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void PositionTween::Begin() {
    GameObject* o = object();
    from_ = space_ == TweenSpace::Local ? o->localPosition() : o->position();
    // With a By offset the end follows from where the object is once the delay is over: from (2,
    // 0) an offset of (5, 0) ends at (7, 0).
    to_ = mode_ == Mode::To ? value_ : from_ + value_;
    last_ = from_;
    drift_ = {};
}

void PositionTween::Apply(float t) {
    GameObject* o = object();
    const bool local = space_ == TweenSpace::Local;
    Vec3 p = Vec3::Lerp(from_, to_, t);
    if (mode_ == Mode::By) {
        const Vec3 now = local ? o->localPosition() : o->position();
        // Any gap between the current position and last_ was made by something else, so it is
        // added to drift_ and carried on. With a By of 10 from 0, the object stands at 5 at half
        // way; a layout puts it at 8, drift_ becomes 3, and the tween ends at 13.
        if (now != last_) drift_ = drift_ + (now - last_);
        p = p + drift_;
    }
    if (local)
        o->SetLocalPosition(p);
    else
        o->SetPosition(p);
    // Read back: a world position set through a parent's transform may round.
    last_ = local ? o->localPosition() : o->position();
}

void PathTween::Apply(float t) {
    const Vec3 p = path_.PointAtDistance(t * path_.Length());
    if (space_ == TweenSpace::Local)
        object()->SetLocalPosition(p);
    else
        object()->SetPosition(p);
}

void ScaleTween::Begin() { from_ = object()->localScale(); }

void ScaleTween::Apply(float t) { object()->SetLocalScale(Vec3::Lerp(from_, to_, t)); }

AlphaTween::AlphaTween(Component* component, Fadeable* target, float alpha, double seconds)
    : Tween(component != nullptr ? component->gameObject() : nullptr, seconds),
      component_(component),
      target_(target),
      to_(alpha) {}

// Tween::Advance asks this before Begin and Apply. target_ is a raw pointer that can't tell when
// its object is gone, so the component_ handle answers for it.
bool AlphaTween::TargetAlive() const {
    const Component* c = component_.get();
    return target_ != nullptr && c != nullptr && !c->IsDestroying() && Tween::TargetAlive();
}

void AlphaTween::Apply(float t) { target_->SetAlpha(std::clamp(from_ + (to_ - from_) * t, 0.f, 1.f)); }

}  // namespace engine
