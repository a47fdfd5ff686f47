// Tween timing: delay, duration or speed, easing and the one completion.
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Frame times are summed in double; 24 frames of 1/60 s may fall a hair short of 0.4 s.
constexpr double kTimeEpsilon = 1e-9;

double ValidSeconds(double seconds, const char* what) {
    if (seconds >= 0) return seconds;
    Log::WarningF("tween {} of {} seconds taken as 0", what, seconds);
    return 0;
}

}  // namespace

Tween::Tween(GameObject* object, double seconds)
    : object_(object), duration_(ValidSeconds(seconds, "duration")) {}

Tween& Tween::SetDelay(double seconds) {
    delay_ = ValidSeconds(seconds, "delay");
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    ease_ = ease != nullptr ? ease : kDefaultEase;
    return *this;
}

Tween& Tween::SetSpeed(double unitsPerSecond) {
    if (unitsPerSecond > 0) {
        speed_ = unitsPerSecond;
    } else {
        Log::WarningF("tween speed of {} units per second ignored; it keeps its duration of {} s", unitsPerSecond,
                      duration_);
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> done) {
    onComplete_ = std::move(done);
    guarded_ = false;
    guard_.reset();
    return *this;
}

bool Tween::TargetAlive() const {
    const GameObject* o = object_.get();
    return o != nullptr && !o->IsDestroying();
}

Tween::Outcome Tween::Advance(double seconds) {
    if (!TargetAlive()) return Outcome::Dropped;
    elapsed_ += seconds;
    if (!begun_) {
        if (elapsed_ + kTimeEpsilon < delay_) return Outcome::Running;
        // The part of this frame past the delay already counts as motion.
        elapsed_ -= delay_;
        if (elapsed_ < kTimeEpsilon) elapsed_ = 0;  // a delay met to the rounding starts at exactly 0
        begun_ = true;
        Begin();
        if (speed_ > 0) duration_ = Length() / speed_;
    }
    if (elapsed_ + kTimeEpsilon >= duration_) {
        Apply(1.f);  // exactly the end value, whatever rounding the curve has at 1
        return Outcome::Completed;
    }
    Apply(ease_(static_cast<float>(elapsed_ / duration_)));
    return Outcome::Running;
}

void Tween::RunCompletion() {
    // Moved out first: the completion may start tweens or cancel this one.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (!done) return;
    if (guarded_ && guard_.expired()) return;
    done();
}

}  // namespace engine
