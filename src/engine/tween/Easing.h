// Easing curves: free functions mapping the 0..1 progress of a tween to the 0..1 share of its motion.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

using EaseFunction = float (*)(float);

namespace ease {

// Overshoot of the back curves; 1.70158 makes the pull-back or overshoot about 10% of the motion.
inline constexpr float kBackOvershoot = 1.70158f;

inline float Linear(float t) { return t; }
inline float InSine(float t) { return t >= 1 ? 1.f : 1.f - std::cos(t * std::numbers::pi_v<float> / 2); }
inline float OutSine(float t) { return t >= 1 ? 1.f : std::sin(t * std::numbers::pi_v<float> / 2); }
inline float InOutSine(float t) { return t >= 1 ? 1.f : -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2; }
// Pulls back below 0 before moving to 1.
inline float InBack(float t) {
    constexpr float c3 = kBackOvershoot + 1;
    return c3 * t * t * t - kBackOvershoot * t * t;
}
// Passes 1 and settles back on it.
inline float OutBack(float t) {
    constexpr float c3 = kBackOvershoot + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + kBackOvershoot * u * u;
}

}  // namespace ease

// The curve a tween uses unless told otherwise.
inline constexpr EaseFunction kDefaultEase = &ease::OutSine;

}  // namespace engine
