// The kinds of tween the game uses: position, Catmull-Rom path, scale, alpha and a plain float.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/CatmullRom.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace engine {

class Component;

enum class TweenSpace { Local, World };

// Moves an object's position to a target, or by an offset from where it is when the tween starts. With
// an offset, a move made by something else while it runs (a layout placing the object again) is kept:
// the object ends the offset away from where that put it.
class PositionTween : public Tween {
public:
    enum class Mode { To, By };
    PositionTween(GameObject* object, TweenSpace space, Mode mode, Vec3 value, double seconds)
        : Tween(object, seconds), space_(space), mode_(mode), value_(value) {}

protected:
    void Begin() override;
    double Length() const override { return Vec3::Distance(from_, to_); }
    void Apply(float t) override;

private:
    TweenSpace space_;
    Mode mode_;
    Vec3 value_, from_, to_;
    // By: where the last step left the object, and what moved it since the start besides this tween.
    Vec3 last_, drift_;
};

// Moves an object along the Catmull-Rom curve through the given points at a speed that is constant
// along the curve (the eased progress is a share of the curve's length, not of its segments). The object
// is placed on the first point when the tween starts, so callers pass its position there first.
class PathTween : public Tween {
public:
    PathTween(GameObject* object, TweenSpace space, std::vector<Vec3> points, double seconds)
        : Tween(object, seconds), space_(space), points_(std::move(points)) {}

protected:
    void Begin() override { path_ = CatmullRomPath(std::move(points_)); }
    double Length() const override { return path_.Length(); }
    void Apply(float t) override;

private:
    TweenSpace space_;
    std::vector<Vec3> points_;
    CatmullRomPath path_;
};

// Scales an object's local scale to a target.
class ScaleTween : public Tween {
public:
    ScaleTween(GameObject* object, Vec3 target, double seconds) : Tween(object, seconds), to_(target) {}

protected:
    void Begin() override;
    double Length() const override { return Vec3::Distance(from_, to_); }
    void Apply(float t) override;

private:
    Vec3 from_, to_;
};

// Fades a component's alpha to a target, kept within 0..1 also under overshooting curves.
class AlphaTween : public Tween {
public:
    AlphaTween(Component* component, Fadeable* target, float alpha, double seconds);

protected:
    bool TargetAlive() const override;
    void Begin() override { from_ = target_->alpha(); }
    double Length() const override { return from_ > to_ ? from_ - to_ : to_ - from_; }
    void Apply(float t) override;

private:
    Handle<Component> component_;
    Fadeable* target_;  // the same object as component_, seen through its fade interface
    float from_ = 0, to_;
};

// Drives any float through a setter; lives as long as its owner object.
class ValueTween : public Tween {
public:
    ValueTween(GameObject* owner, float from, float to, double seconds, std::function<void(float)> setter)
        : Tween(owner, seconds), from_(from), to_(to), setter_(std::move(setter)) {}

protected:
    void Begin() override {}
    double Length() const override { return from_ > to_ ? from_ - to_ : to_ - from_; }
    void Apply(float t) override {
        if (setter_) setter_(from_ + (to_ - from_) * t);
    }

private:
    float from_, to_;
    std::function<void(float)> setter_;
};

}  // namespace engine
