// A tween: a value driven from its start to its end over a time, shaped by an easing curve.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class GameObject;
class TweenService;

// Names one tween for cancelling; stays valid (and harmless) after the tween ended.
struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

// The base of every tween kind. The start value is read when the delay is over (so a tween "by" an
// offset starts from wherever the object is then), the eased 0..1 progress drives Apply each frame,
// and the completion runs once, right after the end value is set. A tween whose object is gone (or
// being destroyed) ends silently, without its completion.
//
// Configure a tween in the statement that creates it; the reference is the service's and is good only
// until the tween ends. Keep its id() to cancel it later.
class Tween {
public:
    Tween(GameObject* object, double seconds);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDelay(double seconds);
    Tween& SetEase(EaseFunction ease);
    // Replaces the duration by the motion's length divided by this speed, in the motion's units per
    // second, measured when the tween starts.
    Tween& SetSpeed(double unitsPerSecond);
    // Runs on real time, so it keeps going at time scale 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& OnComplete(std::function<void()> done);
    // The completion is skipped when `guard` has died by then (a component whose method it calls).
    template <class Owner>
    Tween& OnComplete(Owner* guard, std::function<void()> done) {
        OnComplete(std::move(done));
        guard_ = guard != nullptr ? guard->lifetime().Watch() : std::weak_ptr<void>{};
        guarded_ = true;
        return *this;
    }

    TweenId id() const { return id_; }
    GameObject* object() const { return object_.get(); }
    double duration() const { return duration_; }
    double delay() const { return delay_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    bool ended() const { return ended_; }

protected:
    // Whether the target can still be driven; kinds with a second target extend it.
    virtual bool TargetAlive() const;
    // Reads the start value (and, for "by" motions, the end value).
    virtual void Begin() = 0;
    // Length of the motion in its own units, after Begin; used by SetSpeed.
    virtual double Length() const = 0;
    // Sets the value at eased progress `t`; t may leave 0..1 for overshooting curves.
    virtual void Apply(float t) = 0;

private:
    friend class TweenService;
    enum class Outcome { Running, Completed, Dropped };
    Outcome Advance(double seconds);
    void RunCompletion();

    Handle<GameObject> object_;
    TweenId id_;
    int64_t bornFrame_ = 0;
    double duration_;
    double delay_ = 0;
    double speed_ = 0;
    double elapsed_ = 0;
    EaseFunction ease_ = kDefaultEase;
    bool ignoreTimeScale_ = false;
    bool begun_ = false;
    bool ended_ = false;
    bool guarded_ = false;
    std::weak_ptr<void> guard_;
    std::function<void()> onComplete_;
};

}  // namespace engine
