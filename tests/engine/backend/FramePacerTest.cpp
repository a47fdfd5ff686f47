// The windowed loop's pacing: when it steps, for how long a frame stands, and when it waits.
#include "engine/backend/FramePacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::FramePacer;
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FramePacer, FirstFrameStepsAtOnceWithOneFrameInterval) {
    FramePacer pacer;
    const auto d = pacer.Decide(5.0, kInf, 60, false);
    EXPECT_TRUE(d.step);
    EXPECT_DOUBLE_EQ(d.frameSeconds, 1.0 / 60);
    EXPECT_FALSE(d.afterIdle);
}

struct PaceCase {
    const char* name;
    double sinceLastStep;
    double untilNeeded;
    double rate;
    bool keepStepping;
    bool step;
    double frameOrWaitSeconds;
    bool afterIdle;
};

class FramePacerCases : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerCases, Decides) {
    const PaceCase& c = GetParam();
    FramePacer pacer;
    pacer.Stepped(10.0);
    const auto d = pacer.Decide(10.0 + c.sinceLastStep, c.untilNeeded, c.rate, c.keepStepping);
    EXPECT_EQ(d.step, c.step);
    if (c.step) {
        EXPECT_NEAR(d.frameSeconds, c.frameOrWaitSeconds, 1e-9);
        EXPECT_EQ(d.afterIdle, c.afterIdle);
    } else {
        EXPECT_NEAR(d.waitSeconds, c.frameOrWaitSeconds, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacerCases,
    testing::Values(
        // Busy: paced at the frame rate.
        PaceCase{"BusyBeforeSlotWaitsForIt", 0.010, 0, 60, false, false, 1.0 / 60 - 0.010, false},
        PaceCase{"BusyAtSlotSteps", 0.017, 0, 60, false, true, 0.017, false},
        PaceCase{"ThirtyHertzTarget", 0.020, 0, 30, false, false, 1.0 / 30 - 0.020, false},
        PaceCase{"RateZeroMeansSixty", 0.010, 0, 0, false, false, 1.0 / 60 - 0.010, false},
        // Idle: a timed wake-up is waited for in one piece, and nothing pending waits for input.
        PaceCase{"TimedWakeUpWaitsUntilDue", 0.1, 0.9, 60, false, false, 0.8, false},
        PaceCase{"TimedWakeUpDueStepsAsIdle", 1.0, 1.0, 60, false, true, 1.0, true},
        PaceCase{"NothingPendingWaitsInShortSlices", 3.0, kInf, 60, false, false, FramePacer::kIdleWait, false},
        // A run with a frame or time limit never idles.
        PaceCase{"LimitedRunIgnoresIdle", 0.017, kInf, 60, true, true, 0.017, false}),
    [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST(FramePacer, InputAfterIdleStepsAndCountsTheWaitAsIdle) {
    FramePacer pacer;
    pacer.Stepped(0);
    EXPECT_FALSE(pacer.Decide(1.0, kInf, 60, false).step);
    // Input arrived: the engine wants a frame now; the 4 s since the last frame were a wait, not a stall.
    const auto d = pacer.Decide(4.0, 0, 60, false);
    EXPECT_TRUE(d.step);
    EXPECT_TRUE(d.afterIdle);
    EXPECT_DOUBLE_EQ(d.frameSeconds, 4.0);
    pacer.Stepped(4.0);
    const auto next = pacer.Decide(4.02, 0, 60, false);
    EXPECT_TRUE(next.step);
    EXPECT_FALSE(next.afterIdle);
}

}  // namespace
