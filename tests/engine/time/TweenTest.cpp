// Tweens: durations by time and speed in exact frames, delay, easing, completion, targets dying,
// cancelling, paths at constant speed, and the kinds of value a tween drives.
#include "TimeTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweening.h"

#include <cmath>

namespace timetest {
namespace {

namespace tween = engine::tween;
namespace ease = engine::ease;
using engine::Vec3;

// Drives tweens on a 60 Hz manual clock and checks the exact frame in which each value arrives and
// its completion runs. A tween call starts the motion and returns an object whose setters add
// speed, delay, easing and completion; these are chained before the next frame. The component here
// stores an alpha for the fade tests. The fixture adds a moving object and a completion counter,
// and Stepper updates, which run before tweens advance, let tests act or sample inside a chosen
// frame.
class FadingImage : public engine::Component, public engine::Fadeable {
public:
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }
    float alpha_ = 1;
};

class TweenTest : public TimeTest {
protected:
    // A child of owner, so moving or scaling owner changes its world position but not its local
    // one.
    engine::GameObject* mover = engine.CreateObject("Mover", owner);
    int completions = 0;
    std::function<void()> Count() {
        // Counting, rather than setting a flag, lets a completion that runs twice show up.
        return [this] { ++completions; };
    }
};

struct DurationCase {
    double seconds;
    int frames;
};

class TweenDuration : public TweenTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(TweenDuration, ReachesTheTargetAndCompletesInTheExactFrame) {
    const DurationCase c = GetParam();
    const Vec3 target{250, -40, 0};
    tween::MoveLocal(mover, target, c.seconds).OnComplete(Count());
    // Stops one frame early. With a duration of 0 this runs no frame at all, and shows that making
    // the tween doesn't move the object by itself.
    clock.Frames(c.frames - 1);
    EXPECT_NE(mover->localPosition(), target);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(mover->localPosition(), target);
    EXPECT_EQ(completions, 1);
    clock.Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween::IsTweening(mover));
}

// A duration that ends between frames completes in the next one: 0.02 s is 1.2 frames and takes 2,
// 0.08 s is 4.8 and takes 5. A whole number of frames, such as 0.4 s = 24, must not gain one
// through rounding.
INSTANTIATE_TEST_SUITE_P(Seconds, TweenDuration,
                         ::testing::Values(DurationCase{0, 1}, DurationCase{0.02, 2}, DurationCase{0.03, 2},
                                           DurationCase{0.08, 5}, DurationCase{0.4, 24}, DurationCase{0.5, 30}));

TEST_F(TweenTest, TimeCountsFromTheFrameTheTweenWasMadeIn) {
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        if (Frame() == 5) tween::MoveLocal(mover, {1, 0, 0}, 0.5).OnComplete(Count());
    };
    // The tween is made in frame 5's updates and lasts 30 frames, so it ends in frame 35. Counting
    // frame 5 itself as motion would end it in frame 34.
    clock.Frames(34);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
}

struct SpeedCase {
    Vec3 from, to;
    double speed;
    int frames;
};

class TweenSpeed : public TweenTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TweenSpeed, DurationIsDistanceOverSpeed) {
    const SpeedCase c = GetParam();
    mover->SetLocalPosition(c.from);
    // The duration of 0 is a placeholder that SetSpeed replaces. From (0, 0) to (30, 40) is 50
    // units, which at 5 units per second takes 10 s, or 600 frames.
    tween::MoveLocal(mover, c.to, 0).SetSpeed(c.speed).SetEase(ease::Linear).OnComplete(Count());
    clock.Frames(c.frames - 1);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mover->localPosition(), c.to);
}

INSTANTIATE_TEST_SUITE_P(UnitsPerSecond, TweenSpeed,
                         ::testing::Values(SpeedCase{{0, 0, 0}, {250, 0, 0}, 500, 30},     // 0.5 s
                                           SpeedCase{{50, 50, 0}, {50, -50, 0}, 500, 12},  // 0.2 s
                                           SpeedCase{{0, 0, 0}, {30, 40, 0}, 5, 600},      // 10 s
                                           SpeedCase{{7, 7, 0}, {7, 7, 0}, 500, 1}));      // nowhere to go

TEST_F(TweenTest, InvalidSpeedIsLoggedAndTheDurationKept) {
    engine::LogCapture log;
    // A speed of 0 gives no usable duration, so the 0.1 s passed first still holds and the tween
    // ends in frame 6.
    tween::MoveLocal(mover, {10, 0, 0}, 0.1).SetSpeed(0).OnComplete(Count());
    EXPECT_EQ(log.Lines().size(), 1u);
    clock.Frames(6);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndItsRemainderCountsAsMotion) {
    tween::MoveLocal(mover, {100, 0, 0}, 0.4).SetDelay(0.4).SetEase(ease::Linear).OnComplete(Count());
    clock.Frames(24);
    // The delay of 0.4 s ends exactly in frame 24, so no time is left over for motion yet.
    EXPECT_EQ(mover->localPosition(), (Vec3{0, 0, 0}));
    Step();
    // Frame 25 is the first of the 24 frames of motion, so a linear tween has covered 100 / 24.
    EXPECT_NEAR(mover->localPosition().x, 100.f / 24, 1e-3f);
    clock.Frames(22);
    EXPECT_EQ(completions, 0);
    Step();  // frame 48
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mover->localPosition(), (Vec3{100, 0, 0}));
}

TEST_F(TweenTest, OffsetIsTakenFromWhereTheObjectIsWhenTheDelayEnds) {
    // The home screen's Play button: placed 5 units left, then tweened back by 5 after a delay.
    tween::MoveBy(mover, {5, 0, 0}, 0.4).SetDelay(0.4).SetEase(ease::OutBack);
    // Placed after the tween was made but before its delay ends. The offset starts from here, x =
    // -5 + 5 = 0, and y keeps its 2.
    mover->SetPosition({-5, 2, 0});
    clock.Frames(48);
    EXPECT_EQ(mover->position(), (Vec3{0, 2, 0}));
}

TEST_F(TweenTest, AnOffsetKeepsAMoveMadeWhileItRuns) {
    // A layout places the object again halfway (a banner lifts the screen): the rest of the offset
    // goes on from there.
    mover->SetPosition({-5, 2, 0});
    tween::MoveBy(mover, {5, 0, 0}, 0.4).SetEase(ease::OutBack);
    clock.Frames(12);
    // Frame 12 is halfway through the 24. A tween that wrote start plus offset each frame would
    // throw this shift away.
    mover->SetPosition(mover->position() + Vec3{0, 60, 0});
    clock.Frames(24);
    // Frame 36 is well past the end, so the whole offset has been applied: x = -5 + 5 = 0 and y =
    // 2 + 60 = 62. The comparison allows for rounding over the many steps.
    const Vec3 end = mover->position();
    EXPECT_NEAR(end.x, 0, 1e-4);
    EXPECT_NEAR(end.y, 62, 1e-4);
}

struct EaseCase {
    engine::EaseFunction ease;
    float halfway;
};

class TweenEase : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, ProgressGoesThroughTheCurve) {
    // Two frames of a quarter second reach exactly t = 0.5 of the 1 s tween, the point for which
    // the table gives values.
    clock.SetFrameSeconds(0.25);
    tween::MoveLocal(mover, {100, 0, 0}, 1).SetEase(GetParam().ease);
    clock.Frames(2);
    EXPECT_NEAR(mover->localPosition().x, GetParam().halfway, 1e-3f);
}

// Each value is 100 times the curve at 0.5. OutBack is already past the target there, and InBack
// is still behind the start.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEase,
                         ::testing::Values(EaseCase{ease::Linear, 50}, EaseCase{ease::OutSine, 70.71068f},
                                           EaseCase{ease::OutBack, 108.76975f}, EaseCase{ease::InBack, -8.76975f},
                                           EaseCase{nullptr, 70.71068f}));  // no curve: the default

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValueIsSet) {
    std::vector<Vec3> seen;
    // Storing the position seen by the callback checks two rules at once: one entry means a single
    // call, and its value means that the target was set before the call.
    tween::MoveLocal(mover, {3, 4, 0}, 0.1).OnComplete([&] { seen.push_back(mover->localPosition()); });
    clock.Frames(20);
    EXPECT_EQ(seen, (std::vector<Vec3>{{3, 4, 0}}));
}

TEST_F(TweenTest, DestroyedObjectStopsTheTweenSilently) {
    engine::LogCapture log;
    tween::MoveLocal(mover, {100, 0, 0}, 0.5).OnComplete(Count());
    clock.Frames(10);
    engine.Destroy(mover);
    EXPECT_FALSE(tween::IsTweening(mover));
    clock.Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(log.Lines().empty());
    // Shows that the tween itself was removed, beyond its completion staying silent.
    EXPECT_EQ(engine.Service<engine::TweenService>().RunningCount(), 0);
}

TEST_F(TweenTest, ObjectDestroyedInTheFrameTheTweenEndsGetsNoCompletion) {
    tween::MoveLocal(mover, {100, 0, 0}, 0.5).OnComplete(Count());
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        // The tween is due in frame 30, and updates come first, so the object is already destroyed
        // when the completion would run.
        if (Frame() == 30) engine.Destroy(mover);
    };
    clock.Frames(31);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, GuardedCompletionIsSkippedOnceTheGuardDied) {
    auto* listener = owner->AddComponent<Stepper>();
    // The first argument ties the callback to the listener's life. When the listener dies only the
    // callback is dropped; the move belongs to mover and still reaches its target.
    tween::MoveLocal(mover, {1, 0, 0}, 0.1).OnComplete(listener, Count());
    engine.Destroy(listener);
    clock.Frames(10);
    EXPECT_EQ(mover->localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CancelByIdAndAllOnAnObject) {
    auto* image = mover->AddComponent<FadingImage>();
    auto* other = engine.CreateObject("Other");
    const engine::TweenId move = tween::MoveLocal(mover, {1, 0, 0}, 0.5).OnComplete(Count()).id();
    tween::ScaleTo(mover, {2, 2, 2}, 0.5).OnComplete(Count());
    // A tween on a component also counts as one on its object: CancelAll(mover) below has to stop
    // this fade.
    tween::FadeTo(image, 0, 0.5).OnComplete(Count());
    tween::MoveLocal(other, {1, 0, 0}, 0.5).OnComplete(Count());
    EXPECT_TRUE(tween::IsTweening(mover));

    tween::Cancel(move);
    EXPECT_FALSE(tween::IsRunning(move));
    EXPECT_TRUE(tween::IsTweening(mover));
    tween::CancelAll(mover);
    EXPECT_FALSE(tween::IsTweening(mover));
    EXPECT_TRUE(tween::IsTweening(other));
    clock.Frames(30);
    EXPECT_EQ(completions, 1);  // only the other object's
    // Cancelling leaves values where they are. No frame had run, so position and alpha still have
    // their starting values and don't jump to the targets.
    EXPECT_EQ(mover->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(image->alpha(), 1.f);
}

TEST_F(TweenTest, CompletionMayCancelItselfAndStartTheNextTween) {
    // The ball run: each segment's completion starts the next one.
    int segment = 0;
    // The lambda refers to itself through the named variable, which must therefore stay alive
    // until the last segment has completed.
    std::function<void()> next = [&] {
        // This runs inside the completion of a tween on the same object, so the service has to
        // cope with its tweens being cancelled and added while it calls back.
        tween::CancelAll(mover);
        ++segment;
        journal.Add("segment " + std::to_string(segment) + " at " + std::to_string(Frame()));
        if (segment < 3) tween::MoveLocalBy(mover, {10, 0, 0}, 0.5).SetEase(ease::Linear).OnComplete(next);
    };
    // The callback captures first by reference. It can't run before a frame has passed, and by
    // then id() has filled the variable in.
    engine::TweenId first = tween::MoveLocalBy(mover, {10, 0, 0}, 0.5).OnComplete([&] {
        tween::Cancel(first);
        next();
    }).id();
    clock.Frames(120);
    // Each segment counts from the frame in which the previous one completed, so no frame is lost
    // between them: 30, 60, 90. Three moves of 10 end at x = 30.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"segment 1 at 30", "segment 2 at 60", "segment 3 at 90"}));
    EXPECT_EQ(mover->localPosition(), (Vec3{30, 0, 0}));
}

TEST_F(TweenTest, CompletionCancellingAnotherTweenDueInTheSameFrame) {
    auto* other = engine.CreateObject("Other");
    engine::TweenId second;
    // Both tweens end in frame 30. This one was made first and completes first, so the second must
    // be dropped although it was due in the same frame.
    tween::MoveLocal(mover, {1, 0, 0}, 0.5).OnComplete([&] { tween::Cancel(second); });
    second = tween::MoveLocal(other, {1, 0, 0}, 0.5).OnComplete(Count()).id();
    clock.Frames(40);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhilePaused) {
    auto* image = mover->AddComponent<FadingImage>();
    image->alpha_ = 0.3f;
    engine.SetTimeScale(0);
    tween::FadeTo(image, 1, 0.3).SetIgnoreTimeScale().OnComplete(Count());
    tween::MoveLocal(mover, {1, 0, 0}, 0.3).OnComplete(Count());
    // 18 frames are 0.3 real seconds, enough for the fade that ignores the scale. The scaled move
    // has gained no time and waits at its start, still counted as running.
    clock.Frames(18);
    EXPECT_EQ(image->alpha(), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mover->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(tween::IsTweening(mover));
}

TEST_F(TweenTest, AlphaStaysWithinZeroAndOneUnderOvershoot) {
    auto* image = mover->AddComponent<FadingImage>();
    image->alpha_ = 0.5f;
    float highest = 0;
    auto* stepper = owner->AddComponent<Stepper>();
    // Updates run before tweens advance, so each sample is the alpha left by the frame before.
    // That is why 31 frames are run for a tween of 30.
    stepper->onUpdate = [&] { highest = std::max(highest, image->alpha()); };
    tween::FadeTo(image, 1, 0.5).SetEase(ease::OutBack);
    clock.Frames(31);
    // Without a limit, the curve would give 0.5 + 0.5 * 1.0877 = 1.044 at half time.
    EXPECT_EQ(highest, 1.f);
}

TEST_F(TweenTest, AlphaTweenEndsWithItsComponent) {
    auto* image = mover->AddComponent<FadingImage>();
    tween::FadeTo(image, 0, 0.5).OnComplete(Count());
    // One frame puts the fade under way before its component is destroyed.
    Step();
    engine.Destroy(image);
    clock.Frames(40);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween::IsTweening(mover));
}

TEST_F(TweenTest, WorldMoveUnderAScaledParent) {
    owner->SetLocalPosition({10, 0, 0});
    owner->SetLocalScale({2, 2, 1});
    tween::Move(mover, {30, 6, 0}, 0.2);
    tween::ScaleTo(owner, {2, 2, 1}, 0.2);  // the parent stays put; its own tween runs alongside
    clock.Frames(12);
    EXPECT_EQ(mover->position(), (Vec3{30, 6, 0}));
    // World x = 30 under a parent at x = 10 with scale 2 is local (30 - 10) / 2 = 10, and y = 6 /
    // 2 = 3.
    EXPECT_EQ(mover->localPosition(), (Vec3{10, 3, 0}));
}

TEST_F(TweenTest, ScaleAndValueTweens) {
    mover->SetLocalScale({0, 0, 0});
    float value = 0;
    tween::ScaleTo(mover, {1, 1, 1}, 0.2).SetEase(ease::Linear);
    // The mover only ties the tween to an object; the numbers go to the callback. After 6 of 12
    // linear frames the value is 10 + 0.5 * 10 = 15.
    tween::Value(mover, 10, 20, 0.2, [&](float v) { value = v; }).SetEase(ease::Linear);
    clock.Frames(6);
    EXPECT_NEAR(mover->localScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(value, 15.f, 1e-4f);
    clock.Frames(6);
    EXPECT_EQ(mover->localScale(), (Vec3{1, 1, 1}));
    // Exact equality, because the last call must pass the end value itself and not a rounded
    // blend.
    EXPECT_EQ(value, 20.f);
}

TEST_F(TweenTest, PathKeepsAConstantSpeedAcrossUnevenSegments) {
    // Segments of very different lengths: timing each one equally would make the speed jump.
    const std::vector<Vec3> points{{0, 0}, {0.5f, 0.2f}, {3, 1}, {3.5f, 2.5f}, {6, 3}};
    const float length = engine::CatmullRomLength(points);
    tween::MovePath(mover, points, 1).SetEase(ease::Linear).OnComplete(Count());
    std::vector<Vec3> seen;
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] { seen.push_back(mover->position()); };
    clock.Frames(61);
    ASSERT_EQ(completions, 1);
    // The stepper runs before the tween phase, so seen[k] is the position after frame k; the tween
    // moves in frames 1 to 60.
    EXPECT_EQ(seen.at(0), points.front());
    EXPECT_EQ(seen.at(60), points.back());
    // The total length is shared equally over the 60 frames. The 3 % margin covers chords being a
    // little shorter than the arcs they span.
    for (size_t k = 1; k <= 60; ++k)
        EXPECT_NEAR(Vec3::Distance(seen[k - 1], seen[k]), length / 60, length / 60 * 0.03f) << "frame " << k;
}

TEST_F(TweenTest, LocalPathAtASpeedTakesLengthOverSpeed) {
    // Moving the parent shows that the points are taken in its space: the path still ends at local
    // (3, 1) and not at a world position.
    owner->SetLocalPosition({100, 100, 0});
    const std::vector<Vec3> points{{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    const double seconds = engine::CatmullRomLength(points) / 5.0;
    // Rounds up to the frame in which the tween ends. The tiny amount taken off keeps a product
    // just above a whole number from asking for one frame too many.
    const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-9));
    tween::MoveLocalPath(mover, points, 0).SetSpeed(5).SetEase(ease::Linear).OnComplete(Count());
    clock.Frames(frames - 1);
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mover->localPosition(), (Vec3{3, 1, 0}));
}

TEST_F(TweenTest, MissingTargetsAreLoggedAndNeverComplete) {
    engine::LogCapture log;
    auto* plain = mover->AddComponent<Stepper>();
    // The four calls lack an object, any points, something to fade and a setter in turn. Each logs
    // one line and still returns something that accepts OnComplete, so a caller can chain without
    // checking.
    tween::MoveLocal(nullptr, {1, 0, 0}, 0.1).OnComplete(Count());
    tween::MovePath(mover, {}, 0.1).OnComplete(Count());
    tween::FadeTo(plain, nullptr, 0, 0.1).OnComplete(Count());
    tween::Value(mover, 0, 1, 0.1, nullptr).OnComplete(Count());
    EXPECT_EQ(log.Lines().size(), 4u);
    clock.Frames(10);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(mover->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, WakeQueryAsksForFramesWhileATweenRuns) {
    Step();
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
    tween::MoveLocal(mover, {1, 0, 0}, 0.1).SetDelay(1);
    // Frames are asked for during the delay as well, not only once the motion starts.
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0);
    // 60 frames of delay and 6 of motion; after them nothing asks for a frame.
    clock.Frames(66);
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
}

}  // namespace
}  // namespace timetest
