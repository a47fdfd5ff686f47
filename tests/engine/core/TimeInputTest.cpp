// Frame times, input visibility per frame, and the idle wake-up query.
#include "Probe.h"

#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <cmath>
#include <limits>

using namespace coretest;
using engine::Engine;
using engine::Input;
using engine::KeyCode;
using engine::RawPointerEvent;

namespace {

// Steps an engine by chosen amounts and checks three things that depend on frames: the times it
// reports, the input a frame can see, and how long a window may sleep before the next frame. Input
// is pushed between or during frames and becomes visible when a following step applies it. The
// wake query answers 0 for a frame needed now, a number of seconds for a later one and infinity
// for none, so those tests first step until nothing is pending and then make one change at a time.
struct FrameCase {
    const char* name;
    double scale;
    double unscaled;
    double expectedDelta;
};

class FrameTimes : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTimes, GameTimeIsRealTimeTimesTheScale) {
    const FrameCase& c = GetParam();
    Engine engine;
    engine.SetTimeScale(c.scale);
    // Two equal frames let the totals and the frame count be checked along with the length of a
    // single frame.
    engine.Step(c.unscaled);
    engine.Step(c.unscaled);
    const auto& t = engine.time();
    EXPECT_DOUBLE_EQ(t.deltaTime, c.expectedDelta);
    EXPECT_DOUBLE_EQ(t.time, 2 * c.expectedDelta);
    // Mirrors the rule for bad frame lengths: a negative, infinite or NaN length counts as 0,
    // though the frame itself is still counted.
    const double real = std::isfinite(c.unscaled) && c.unscaled > 0 ? c.unscaled : 0;
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime, real) << "real time is never scaled nor clamped";
    EXPECT_DOUBLE_EQ(t.unscaledTime, 2 * real);
    EXPECT_EQ(t.frameCount, 2);
}

// The limit is applied before the scale. A stall of 1 s at scale 0.5 is first cut to 1/3 s and
// then halved to 1/6 s; scaling first would give 0.5 s, cut to 1/3 s. A negative or NaN scale acts
// as 0.
INSTANTIATE_TEST_SUITE_P(
    Scales, FrameTimes,
    ::testing::Values(FrameCase{"normal", 1, 0.02, 0.02}, FrameCase{"half", 0.5, 0.02, 0.01},
                      FrameCase{"double", 2, 0.02, 0.04}, FrameCase{"paused", 0, 0.02, 0},
                      FrameCase{"negative_scale_pauses", -1, 0.02, 0},
                      FrameCase{"nan_scale_pauses", std::numeric_limits<double>::quiet_NaN(), 0.02, 0},
                      FrameCase{"stall_clamped", 1, 1.0, 1.0 / 3.0}, FrameCase{"stall_clamped_then_scaled", 0.5, 1.0, 1.0 / 6.0},
                      FrameCase{"negative_frame", 1, -0.5, 0},
                      FrameCase{"nan_frame", 1, std::numeric_limits<double>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clock, ManualClockStepsWholeFrames) {
    Engine engine;
    engine::ManualClock clock(engine);
    clock.Advance(0.5);
    // Half a second at the clock's default of 60 frames a second is 30 frames.
    EXPECT_EQ(engine.time().frameCount, 30);
    EXPECT_NEAR(engine.time().unscaledTime, 0.5, 1e-9);
    engine.SetTimeScale(0);
    clock.Frames(10);
    EXPECT_NEAR(engine.time().time, 0.5, 1e-9) << "game time stands still at scale 0";
    // Ten more frames of 1/60 s are added to real time, although the scale of 0 held game time
    // still.
    EXPECT_NEAR(engine.time().unscaledTime, 0.5 + 10.0 / 60.0, 1e-9);
    // Step takes the length it is given instead of the clock's own frame length.
    clock.Step(0.25);
    EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime, 0.25);
}

TEST(Clock, MaximumFrameTimeCanBeSetToASaneValueOnly) {
    Engine engine;
    engine::LogCapture log;
    engine.SetMaximumDeltaTime(0.1);
    // Each refused value logs one line and leaves 0.1 in force, as the clamped step below shows.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()}) engine.SetMaximumDeltaTime(bad);
    EXPECT_EQ(log.Lines().size(), 3u);
    engine.Step(0.5);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime, 0.1);
    // With a frame length of 0, advancing by one second would never finish, so the clock refuses
    // and logs the fourth line. The one counted frame is the step above.
    engine::ManualClock clock(engine, 0);
    clock.Advance(1);
    EXPECT_EQ(engine.time().frameCount, 1) << "frames of no length cannot fill a second";
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(Clock, AFrameSteppedFromInsideAFrameIsRefused) {
    Engine engine;
    engine::LogCapture log;
    // The hook steps the engine again while a frame is running. Were that not refused, each inner
    // frame would reach the same hook and step once more without end.
    engine.AddPhaseHook(engine::Phase::LateUpdate, [&] { engine.Step(1); });
    engine.Step(0.5);
    EXPECT_EQ(engine.time().frameCount, 1);
    // Just the outer 0.5 s is counted; the refused second leaves no trace in the clock.
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, 0.5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a frame was stepped from inside a frame; ignored"));
}

TEST(Clock, TheNewestLiveEngineIsCurrent) {
    // Held by pointer so that it can be destroyed before the test ends, to see what is current
    // with no engine left.
    auto first = std::make_unique<Engine>();
    {
        Engine second;
        EXPECT_EQ(Engine::Current(), &second);
    }
    EXPECT_EQ(Engine::Current(), first.get()) << "the older engine is current again";
    first.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(Clock, FrameAfterAnIdleWaitCountsTheWholeWait) {
    Engine engine;
    // This step skips the limit for one frame: 2 s pass in full, the limit still reads 1/3 s, and
    // the ordinary step that follows is cut to it.
    engine.StepAfterIdle(2.0);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime, 2.0) << "a wait asked for is no stall";
    EXPECT_DOUBLE_EQ(engine.time().maximumDeltaTime, 1.0 / 3.0);
    engine.Step(2.0);
    EXPECT_DOUBLE_EQ(engine.time().deltaTime, 1.0 / 3.0);
}

// --- input -----------------------------------------------------------------------------------------------

class InputFrames : public CoreTest {
protected:
    // The engine belongs to the base fixture and is therefore built before this reference is
    // bound.
    Input& input = engine.Service<Input>();
};

TEST_F(InputFrames, KeyPressIsSeenFromTheNextFrameAndIsDownForExactlyOne) {
    input.PushKey(KeyCode::Escape, true);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape)) << "queued, not yet applied";
    std::vector<bool> downInUpdate;
    // Read from inside an update, since that is where game code asks; the checks after a step see
    // the state that the step left behind.
    MakeProbed("reader")->onUpdate = [&](Probe&) { downInUpdate.push_back(input.GetKeyDown(KeyCode::Escape)); };
    Step();
    Step();
    // Down in the first frame and not in the second, although the key is still held, as the next
    // check shows.
    EXPECT_THAT(downInUpdate, ::testing::ElementsAre(true, false));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    input.PushKey(KeyCode::Escape, true);  // a repeat while held is no new press
    Step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    input.PushKey(KeyCode::Escape, false);
    Step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(InputFrames, PressAndReleaseBetweenTwoFramesStillCountsAsAPress) {
    input.PushKey(KeyCode::Space, true);
    input.PushKey(KeyCode::Space, false);
    // Both events are applied in one frame. The down and up marks are kept apart from the held
    // state, so a quick tap is seen although the key is no longer held.
    Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST_F(InputFrames, KeyPushedDuringAFrameWaitsForTheNext) {
    Probe* p = MakeProbed("pusher");
    p->onUpdate = [&](Probe& self) {
        // The update count is raised before the action runs, so 1 means the first frame.
        if (self.updates == 1) input.PushKey(KeyCode::A, true);
        // The three frames write up, down, up: the push comes after this frame's input was
        // applied, is seen in the second frame and has passed by the third.
        journal.Add(input.GetKeyDown(KeyCode::A) ? "down" : "up");
    };
    Step();
    Step();
    Step();
    const Lines lines = journal.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "down"), 1);
    EXPECT_EQ(lines.back(), "up");
}

TEST_F(InputFrames, PointerEventsBecomeThisFramesStateInOrder) {
    // The height is needed for the flip: events count y from the top, so 650 on a screen 800 high
    // becomes 800 - 650 = 150.
    engine.Service<engine::Screen>().Set(400, 800, 160);
    input.PushPointer({RawPointerEvent::Kind::Down, {10, 700}, 0, 0});
    input.PushPointer({RawPointerEvent::Kind::Move, {30, 650}, 0, 0});
    EXPECT_TRUE(input.PointerEventsThisFrame().empty());
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    Step();
    // Both events stay in the list in the order they were pushed, while the position keeps the
    // last of them.
    ASSERT_EQ(input.PointerEventsThisFrame().size(), 2u);
    EXPECT_EQ(input.PointerEventsThisFrame()[0].kind, RawPointerEvent::Kind::Down);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{30, 150})) << "the last position, y flipped to grow upwards";
    input.PushPointer({RawPointerEvent::Kind::Up, {30, 650}, 0, 0});
    Step();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    Step();
    EXPECT_TRUE(input.PointerEventsThisFrame().empty());
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(InputFrames, PointerMovesAskForAFrameOnlyWhilePressedAndHoverMovesCollapse) {
    engine.Service<engine::Screen>().Set(400, 800, 160);
    // Setting the screen may leave a frame or two to run; the infinity check confirms that
    // everything has settled before the moves begin.
    Step();
    Step();
    ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
    // Hovering: no frame is asked for, and a frame that comes anyway sees only the last position.
    for (float x = 10; x <= 50; x += 10) input.PushPointer({RawPointerEvent::Kind::Move, {x, 700}, 0, 0});
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "a hover move changes nothing on screen";
    Step();
    // Five moves, from x = 10 to 50, have shrunk to the last one.
    ASSERT_EQ(input.PointerEventsThisFrame().size(), 1u);
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{50, 100}));

    // Pressed: every move asks for a frame and every move reaches it (drags read each of them).
    input.PushPointer({RawPointerEvent::Kind::Down, {50, 700}, 0, 0});
    Step();
    input.PushPointer({RawPointerEvent::Kind::Move, {60, 700}, 0, 0});
    // The same kind of move that asked for nothing while hovering now asks for a frame at once,
    // because the button is down.
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0);
    input.PushPointer({RawPointerEvent::Kind::Move, {70, 700}, 0, 0});
    Step();
    // Pressed moves are not merged: both 60 and 70 arrive, so a drag can follow the whole path.
    EXPECT_EQ(input.PointerEventsThisFrame().size(), 2u);
    // A touch is a pointer of its own: the mouse held down does not make a hovering touch count.
    input.PushPointer({RawPointerEvent::Kind::Move, {5, 5}, 0, 100});
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
    input.PushPointer({RawPointerEvent::Kind::Up, {70, 700}, 0, 0});
    Step();
    input.PushPointer({RawPointerEvent::Kind::Move, {80, 700}, 0, 0});
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "released: hovering again";
}

TEST_F(InputFrames, TypedTextLastsOneFrame) {
    input.PushText("关卡");
    input.PushText("1");
    Step();
    // Text pushed in several pieces before a frame is joined in the order of arrival.
    EXPECT_EQ(input.TextThisFrame(), "关卡1");
    Step();
    EXPECT_EQ(input.TextThisFrame(), "");
}

// --- wake query ------------------------------------------------------------------------------------------

TEST_F(CoreTest, WakeQueryReportsWhatNeedsAFrame) {
    // Catches the line about the unanswered message posted in one of the cases below.
    engine::LogCapture log;
    Probe* p = MakeProbed("p");
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "a start is pending";
    Step();
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "nothing to do until input";

    double routineDue = 2.5, tweenDue = 0.75;
    engine.AddWakeQuery([&] { return routineDue; });
    engine.AddWakeQuery([&] { return tweenDue; });
    // The result is the smallest of the registered answers, here 0.75 rather than 2.5.
    EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrameNeeded(), 0.75) << "the soonest query wins";
    // A time already past is raised to 0, so a caller never gets a negative wait.
    tweenDue = -1;
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "overdue means now";
    // Moves this query far away, so the other one at 2.5 decides from here on.
    tweenDue = 1e9;

    engine.RequestFrame();
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0);
    Step();
    // The request was used up by the step, and the answer falls back to the query.
    EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrameNeeded(), 2.5);

    // Each entry leaves one kind of work waiting. The order matters for the message: p was
    // destroyed by the first entry, so nothing is left to receive it.
    const std::function<void()> pending[] = {
        [&] { engine.Destroy(p); },
        [&] { engine.Destroy(engine.CreateObject("q")); },
        [&] { engine.PostMessage("p", "Nothing", ""); },  // logged (and captured) when delivered
        [&] { engine.Service<Input>().PushKey(KeyCode::B, true); },
        [&] {
            engine.RegisterScene(0, "s", [](Engine&) {});
            engine.LoadScene(0);
        },
    };
    for (size_t i = 0; i < std::size(pending); ++i) {
        Step();
        Step();  // a frame that destroyed or loaded asks for one more to draw the result
        // The resting value is 2.5 and not infinity because the first query stays registered.
        // Checking it before each entry proves that the 0 afterwards comes from that entry alone.
        ASSERT_DOUBLE_EQ(engine.SecondsUntilNextFrameNeeded(), 2.5) << i;
        pending[i]();
        EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "case " << i;
    }
}

}  // namespace

namespace {

// What a window waits for between frames besides input: a change drawn too late for the frame that
// made it, and a time a per-frame step asked to be woken at.
TEST_F(CoreTest, ChangesAfterTheDrawingAndTimedRequestsAskForAFrame) {
    engine::GameObject* o = engine.CreateObject("o");
    Step();
    ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));

    // A change made before the frame's drawing is drawn with it; one made after waits for the next.
    bool moveAtEnd = false;
    float x = 0;
    // Moves the object in every frame, yet before the drawing, so the new position is already in
    // the picture and no further frame is needed.
    engine.AddPhaseHook(engine::Phase::Input, [&] { o->SetLocalPosition({x += 1, 0, 0}); });
    engine.AddPhaseHook(engine::Phase::EndOfFrame, [&] {
        // Runs after the drawing. The first call changes the scale and asks for a frame; the
        // second sets the same scale and asks for nothing. Were equal values counted as changes,
        // the window would never come to rest.
        if (moveAtEnd) o->SetLocalScale({2, 2, 1});
    });
    Step();
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "moved before the drawing";
    moveAtEnd = true;
    Step();
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "scaled after the drawing";
    Step();
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "set again to the same scale: no change";
    moveAtEnd = false;

    // Between frames, the setters of what is drawn mark it; setting what is already there does not.
    const std::function<void()> changes[] = {
        [&] { o->SetLocalRotation(30); },
        [&] { o->SetPosition({5, 5, 0}); },
        [&] { o->AddComponent<Probe>(journal, "p")->SetEnabled(false); },
    };
    // Two steps before each change let the frame asked for by the previous one run and settle.
    for (size_t i = 0; i < std::size(changes); ++i) {
        Step();
        Step();
        ASSERT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << i;
        changes[i]();
        EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "change " << i;
    }
    Step();
    Step();
    // 30 is the rotation set by the first change above, so nothing differs and no frame is asked
    // for.
    o->SetLocalRotation(30);
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded())) << "the same rotation again";

    // A per-frame step counting down asks in every frame; the soonest request of the frame wins, and a
    // frame that no longer asks lets the window wait for input.
    double remaining = 0.5;
    bool counting = true;
    AddProbe(o, "countdown")->onUpdate = [&](Probe&) {
        // Counts real time, the same time in which the window waits.
        remaining -= engine.time().unscaledDeltaTime;
        if (!counting) return;
        // The longer request must not hide the shorter one: with about 0.48 s remaining, 2 is
        // ignored.
        engine.RequestFrameIn(2);
        engine.RequestFrameIn(remaining);
    };
    Step();
    EXPECT_NEAR(engine.SecondsUntilNextFrameNeeded(), 0.5 - 1.0 / 60, 1e-9) << "its first step ran in the frame it started";
    engine::ManualClock clock{engine, 1.0 / 60.0};
    clock.Advance(0.25);
    // A quarter second is 15 more frames, 16 in all with the step above: 0.5 - 16/60 equals 0.25 -
    // 1/60.
    EXPECT_NEAR(engine.SecondsUntilNextFrameNeeded(), 0.25 - 1.0 / 60, 1e-9);
    counting = false;
    Step();
    // Requests hold for the frame that made them. The one from the previous frame is not carried
    // over once the countdown stops asking.
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));
    engine.RequestFrameIn(-3);
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0) << "overdue means now";
}

}  // namespace
