// Easing curves: fixed values at the ends and the middle, and the overshoot of the back curves.
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the easing functions in two ways. A table of EaseCase rows feeds the parameterized test,
// which calls each function at one t and compares the result with a fixed value. The plain tests
// sample whole curves, through Range or a loop, to check overshoot, bounds and direction. The
// functions are passed as plain EaseFunction values and keep no state here, so the order of calls
// doesn't matter.
struct EaseCase {
    const char* name;
    engine::EaseFunction ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheTable) {
    const EaseCase c = GetParam();
    // The name and t go into the message because a failing row would otherwise show only two
    // numbers.
    EXPECT_NEAR(c.ease(c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
}

// The middle values can be worked out by hand: OutSine(0.5) = sin(pi / 4) = 0.7071068, InSine(0.5)
// = 1 - 0.7071068, and InOutSine(0.25) = (1 - cos(pi / 4)) / 2 = 0.1464466. InBack mirrors
// OutBack: 1 - 1.0876975 = -0.0876975.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{"Linear", engine::ease::Linear, 0, 0}, EaseCase{"Linear", engine::ease::Linear, 0.5f, 0.5f},
                      EaseCase{"Linear", engine::ease::Linear, 1, 1}, EaseCase{"OutSine", engine::ease::OutSine, 0, 0},
                      EaseCase{"OutSine", engine::ease::OutSine, 0.5f, 0.7071068f},
                      EaseCase{"OutSine", engine::ease::OutSine, 1, 1}, EaseCase{"InSine", engine::ease::InSine, 0, 0},
                      EaseCase{"InSine", engine::ease::InSine, 0.5f, 0.2928932f},
                      EaseCase{"InSine", engine::ease::InSine, 1, 1}, EaseCase{"InOutSine", engine::ease::InOutSine, 0, 0},
                      EaseCase{"InOutSine", engine::ease::InOutSine, 0.25f, 0.1464466f},
                      EaseCase{"InOutSine", engine::ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{"InOutSine", engine::ease::InOutSine, 1, 1}, EaseCase{"OutBack", engine::ease::OutBack, 0, 0},
                      EaseCase{"OutBack", engine::ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{"OutBack", engine::ease::OutBack, 1, 1}, EaseCase{"InBack", engine::ease::InBack, 0, 0},
                      EaseCase{"InBack", engine::ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{"InBack", engine::ease::InBack, 1, 1}));

// Extremes over a fine sampling of 0..1.
std::pair<float, float> Range(engine::EaseFunction ease) {
    // These starting values suit curves that reach 0 and 1. For a curve staying above 1 or below
    // 0, one of them would be returned although the curve never took it.
    float lo = 1, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float v = ease(static_cast<float>(i) / 1000);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

TEST(Ease, BackCurvesOvershootByAboutATenth) {
    const auto [outLo, outHi] = Range(engine::ease::OutBack);
    EXPECT_NEAR(outHi, 1.0998f, 1e-3f);
    EXPECT_GE(outLo, 0.f);
    const auto [inLo, inHi] = Range(engine::ease::InBack);
    EXPECT_NEAR(inLo, -0.0998f, 1e-3f);
    // The small slack allows for float rounding where the curve arrives at 1.
    EXPECT_LE(inHi, 1.f + 1e-6f);
}

TEST(Ease, SineCurvesStayWithinZeroAndOneAndRise) {
    for (engine::EaseFunction ease : {engine::ease::InSine, engine::ease::OutSine, engine::ease::InOutSine}) {
        float previous = ease(0);
        for (int i = 1; i <= 100; ++i) {
            const float v = ease(static_cast<float>(i) / 100);
            // Equal neighbours are accepted, since a sine curve is nearly flat at one end or both.
            EXPECT_GE(v, previous);
            previous = v;
        }
        const auto [lo, hi] = Range(ease);
        EXPECT_GE(lo, 0.f);
        EXPECT_LE(hi, 1.f);
    }
}

// This compares function addresses, so another function with the same curve would not pass.
TEST(Ease, DefaultIsOutSine) { EXPECT_EQ(engine::kDefaultEase, &engine::ease::OutSine); }

}  // namespace
