// Routines: waits in game and real time, frame and end-of-frame waits, nesting, stopping and owners dying.
#include "TimeTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineRunner.h"

#include <cmath>
#include <stdexcept>

namespace timetest {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForEndOfFrame;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

// Writes a line when the frame holding it is destroyed, so a test sees frames end without resuming.
struct FrameGuard {
    // Not owned. The destructor writes through it, so the journal has to outlive the coroutine
    // frame.
    Journal* journal;
    std::string line;
    // A copy of a guard would write the line a second time, so guards are built in place as locals
    // of the coroutine.
    ~FrameGuard() { journal->Add(line); }
};

// The frame number is read after the wait, so the journal line tells exactly when the routine
// resumed. The pointers are kept in the coroutine frame, so what they point to must live as long
// as the routine.
Routine GameWait(Journal* j, const engine::Engine* e, double seconds) {
    co_await WaitForSeconds(seconds);
    j->Add("game " + std::to_string(e->time().frameCount));
}

Routine RealWait(Journal* j, const engine::Engine* e, double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    j->Add("real " + std::to_string(e->time().frameCount));
}

// Nothing is written before the first wait; a routine that runs to its end leaves exactly one line
// per wait.
Routine EveryFrame(Journal* j, const engine::Engine* e, int frames) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        j->Add("routine " + std::to_string(e->time().frameCount));
    }
}

Routine AtEndOfFrame(Journal* j, const engine::Engine* e, int times) {
    for (int i = 0; i < times; ++i) {
        co_await WaitForEndOfFrame();
        j->Add("end " + std::to_string(e->time().frameCount));
    }
}

// The journal tells the two endings apart. Cut short, the routine leaves only "frame destroyed";
// run to its end, it leaves "resumed" and then "frame destroyed", because the guard dies as the
// body is left.
Routine Guarded(Journal* j, double seconds) {
    FrameGuard guard{j, "frame destroyed"};
    co_await WaitForSeconds(seconds);
    j->Add("resumed");
}

TEST_F(TimeTest, GameWaitsStandStillAtTimeScaleZeroWhileRealWaitsRun) {
    engine::StartRoutine(owner, GameWait(&journal, &engine, 0.5));
    engine::StartRoutine(owner, RealWait(&journal, &engine, 0.5));
    // The scale changes after both waits have begun, so a game wait has to follow the scale of
    // each passing frame and not a deadline fixed at its start.
    engine.SetTimeScale(0);
    clock.Frames(60);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"real 30"}));

    engine.SetTimeScale(1);
    // No game time passed in the first 60 frames, so the full 0.5 s, or 30 frames, is still to
    // come: 60 + 30 = 90.
    clock.Frames(30);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"game 90"}));
}

TEST_F(TimeTest, GameWaitFollowsTheTimeScale) {
    engine.SetTimeScale(0.5);
    engine::StartRoutine(owner, GameWait(&journal, &engine, 0.5));
    // At half speed, 0.5 game seconds take 1 real second, which is 60 frames.
    clock.Frames(60);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"game 60"}));
}

// Frames at 60 Hz from the start of a wait to its resume; every wait lets at least one frame pass.
struct WaitCase {
    double seconds;
    int frames;
};

// TimeTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WaitFrames : public TimeTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, ResumesInTheFirstFrameThatReachesTheWait) {
    const WaitCase c = GetParam();
    clock.Frames(3);  // started inside a frame's step below, away from time 0
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        // Without this check every later frame would start another pair of routines.
        if (Frame() != 4) return;
        engine::StartRoutine(owner, GameWait(&journal, &engine, c.seconds));
        engine::StartRoutine(owner, RealWait(&journal, &engine, c.seconds));
    };
    Step();  // frame 4: the routines start here
    // Stops one frame short of the due frame. For 0.51 s, which is 30.6 frames, c.frames is 31:
    // nothing may be written up to frame 34, and both lines come in frame 35.
    clock.Frames(c.frames - 1);
    EXPECT_TRUE(journal.Take().empty());
    Step();
    const auto at = std::to_string(4 + c.frames);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"game " + at, "real " + at}));
}

// Zero and negative waits both cost one frame. Waits that are a whole number of frames, such as
// 0.1 s = 6 frames, must not slip to one more through rounding, while 0.51 s rounds up to 31.
INSTANTIATE_TEST_SUITE_P(Seconds, WaitFrames,
                         ::testing::Values(WaitCase{0, 1}, WaitCase{-1, 1}, WaitCase{1.0 / 60.0, 1}, WaitCase{0.1, 6},
                                           WaitCase{0.5, 30}, WaitCase{0.51, 31}, WaitCase{2, 120}));

TEST_F(TimeTest, NextFrameResumesAfterThatFramesUpdates) {
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] { journal.Add("update " + std::to_string(Frame())); };
    Step();  // frame 1: the stepper starts
    // Drops the "update 1" line so that the check below starts at frame 2.
    journal.Take();
    engine::StartRoutine(owner, EveryFrame(&journal, &engine, 2));
    clock.Frames(3);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"update 2", "routine 2", "update 3", "routine 3", "update 4"}));
}

TEST_F(TimeTest, EndOfFrameWaitResumesAfterTheFramesLaterPhases) {
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        journal.Add("update " + std::to_string(Frame()));
        // The routine starts during updates, before the same frame's render phase, so its first
        // wait can still end in frame 1.
        if (Frame() == 1) engine::StartRoutine(owner, AtEndOfFrame(&journal, &engine, 2));
    };
    engine.AddPhaseHook(engine::Phase::Render, [&] { journal.Add("render " + std::to_string(Frame())); });
    clock.Frames(2);
    // Entered during frame 1's updates: resumes at frame 1's end; entered again at that end: frame 2's.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"update 1", "render 1", "end 1", "update 2", "render 2", "end 2"}));
}

TEST_F(TimeTest, EndOfFrameWaitEnteredBetweenFramesResumesAtTheNextFramesEnd) {
    engine::StartRoutine(owner, AtEndOfFrame(&journal, &engine, 1));
    Step();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"end 1"}));
}

Routine Child(Journal* j, int frames) {
    j->Add("child begins");
    // With frames = 0 the loop never suspends, so both lines are written without a frame passing.
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    j->Add("child ends");
}

Routine Parent(Journal* j, const engine::Engine* e) {
    j->Add("parent begins");
    // The child is awaited, not started, so it has no handle of its own and the parent stays
    // suspended until the child's body is done.
    co_await Child(j, 2);
    j->Add("parent goes on " + std::to_string(e->time().frameCount));
    co_await Child(j, 0);
    j->Add("parent ends");
}

TEST_F(TimeTest, AwaitedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    const RoutineHandle h = engine::StartRoutine(owner, Parent(&journal, &engine));
    // StartRoutine runs the body at once up to its first real wait, through the awaited child as
    // well, so both lines are there before any frame.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"parent begins", "child begins"}));
    Step();
    // The first frame ends only the first of the child's two waits, and the child writes nothing
    // between them.
    EXPECT_TRUE(journal.Take().empty());
    Step();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"child ends", "parent goes on 2", "child begins", "child ends",
                                                        "parent ends"}));
    EXPECT_FALSE(engine.Service<engine::RoutineRunner>().IsRunning(h));
}

Routine Throws(Journal* j) {
    // Waiting first makes the exception leave a resume inside a frame rather than the StartRoutine
    // call.
    co_await NextFrame();
    j->Add("about to throw");
    throw std::runtime_error("tile map lost");
}

Routine CatchesChild(Journal* j) {
    try {
        co_await Throws(j);
    } catch (const std::runtime_error& e) {
        j->Add(std::string("caught ") + e.what());
    }
    // Another wait after the catch shows that the parent can still suspend and resume once its
    // child has failed.
    co_await NextFrame();
    j->Add("after catch");
}

TEST_F(TimeTest, ExceptionEndsOnlyItsRoutineWithOneLogLine) {
    engine::LogCapture log;
    const RoutineHandle failing = engine::StartRoutine(owner, Throws(&journal));
    engine::StartRoutine(owner, EveryFrame(&journal, &engine, 2));
    clock.Frames(3);
    // The failing routine was started first, yet the other one still resumes in that same frame 1.
    // The exception must not cut short the pass over the remaining routines.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"about to throw", "routine 1", "routine 2"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "routine on Owner ended by an exception: tile map lost");
    EXPECT_FALSE(engine.Service<engine::RoutineRunner>().IsRunning(failing));
}

TEST_F(TimeTest, ParentCanCatchAChildsException) {
    engine::LogCapture log;
    engine::StartRoutine(owner, CatchesChild(&journal));
    clock.Frames(2);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"about to throw", "caught tile map lost", "after catch"}));
    // An exception the parent handles never reaches the runner, so nothing is logged.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimeTest, OwnerDestroyedMidWaitEndsTheRoutineWithoutResuming) {
    const RoutineHandle h = engine::StartRoutine(owner, Guarded(&journal, 0.1));
    Step();
    engine.Destroy(owner);
    // The wait was due in frame 6. Running well past it shows that the routine is gone and not
    // merely late.
    clock.Frames(20);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed"}));
    EXPECT_FALSE(engine::IsRoutineRunning(h));
    EXPECT_EQ(engine.Service<engine::RoutineRunner>().RunningCount(), 0);
}

TEST_F(TimeTest, OwnerDestroyedInTheFrameTheWaitIsDueEndsTheRoutine) {
    engine::StartRoutine(owner, Guarded(&journal, 0.5));
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        // The wait of 0.5 s is due in frame 30. Updates come before waiting routines resume, so
        // the owner dies just ahead of the resume, which must then not happen.
        if (Frame() == 30) engine.Destroy(owner);
    };
    clock.Frames(31);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed"}));
}

TEST_F(TimeTest, NestedFramesAreDestroyedWithTheirOwner) {
    struct Nest {
        static Routine Inner(Journal* j) {
            FrameGuard g{j, "inner destroyed"};
            co_await WaitForSeconds(10);
        }
        static Routine Outer(Journal* j) {
            FrameGuard g{j, "outer destroyed"};
            co_await Inner(j);
            j->Add("outer resumed");
        }
    };
    engine::StartRoutine(owner, Nest::Outer(&journal));
    engine.Destroy(owner);
    clock.Frames(2);
    // The awaited routine's frame goes before the locals of the one awaiting it, the same order as
    // ordinary unwinding.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"inner destroyed", "outer destroyed"}));
}

TEST(RoutineTeardown, EngineDestroyedWithRoutinesSuspendedDestroysTheirFrames) {
    // Declared outside the block so that it is still alive when the engine's destructor destroys
    // the suspended frame and its guard writes here.
    Journal journal;
    {
        engine::Engine engine;
        auto* o = engine.CreateObject("Owner");
        engine::StartRoutine(o, Guarded(&journal, 5));
        engine.Step(1.0 / 60.0);
    }
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed"}));
}

TEST_F(TimeTest, ComponentOwnedRoutineEndsWithTheComponent) {
    auto* stepper = owner->AddComponent<Stepper>();
    engine::StartRoutine(stepper, Guarded(&journal, 0.5));
    engine::StartRoutine(owner, GameWait(&journal, &engine, 0.5));
    Step();
    engine.Destroy(stepper);
    clock.Frames(30);
    // Only the component was destroyed, so the object's own routine still finishes at frame 30.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed", "game 30"}));
}

// The handle is passed by address because it doesn't exist yet when the body starts: the part
// before the first wait runs inside StartRoutine. Reading *self is only useful after that wait,
// when the caller has stored the result.
Routine StopsItself(Journal* j, RoutineHandle* self) {
    j->Add("step");
    co_await NextFrame();
    j->Add("stopping");
    engine::StopRoutine(*self);
    co_await NextFrame();
    j->Add("resumed after stop");
}

TEST_F(TimeTest, RoutineStoppedInsideItsOwnStepNeverResumes) {
    RoutineHandle self;
    self = engine::StartRoutine(owner, StopsItself(&journal, &self));
    clock.Frames(4);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"step", "stopping"}));
    EXPECT_FALSE(engine::IsRoutineRunning(self));
}

Routine DestroysItsOwner(Journal* j, engine::GameObject* o) {
    FrameGuard g{j, "frame destroyed"};
    co_await NextFrame();
    // Destroying the owner doesn't pull the frame away from under the running body. The code goes
    // on to the next wait and is dropped there, which is why "owner destroyed" comes before "frame
    // destroyed".
    o->engine().Destroy(o);
    j->Add("owner destroyed");
    co_await WaitForEndOfFrame();
    j->Add("resumed after owner destroyed");
}

TEST_F(TimeTest, RoutineWhoseOwnerDiesInsideItsStepNeverResumes) {
    engine::StartRoutine(owner, DestroysItsOwner(&journal, owner));
    clock.Frames(3);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"owner destroyed", "frame destroyed"}));
}

TEST_F(TimeTest, StoppedInTheFrameItIsDueDoesNotResume) {
    RoutineHandle h = engine::StartRoutine(owner, Guarded(&journal, 0.5));
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        // Frame 30 is the due frame, and the stop arrives in its updates, before the routine would
        // resume.
        if (Frame() == 30) engine::StopRoutine(h);
    };
    clock.Frames(40);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed"}));
}

TEST_F(TimeTest, StopAllEndsOnlyTheOwnersRoutines) {
    auto* other = engine.CreateObject("Other");
    auto* stepper = owner->AddComponent<Stepper>();
    engine::StartRoutine(owner, Guarded(&journal, 0.5));
    engine::StartRoutine(stepper, Guarded(&journal, 0.5));
    engine::StartRoutine(other, GameWait(&journal, &engine, 0.5));
    engine::StopAllRoutines(owner);
    // Stopping by object also ends the routines of its components, and the frames are destroyed
    // within the call, before the clock moves.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed", "frame destroyed"}));
    clock.Frames(30);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"game 30"}));
}

TEST_F(TimeTest, StopAllOfAComponentLeavesTheObjectsOwnRoutines) {
    auto* stepper = owner->AddComponent<Stepper>();
    engine::StartRoutine(stepper, Guarded(&journal, 0.5));
    engine::StartRoutine(owner, GameWait(&journal, &engine, 0.5));
    engine::StopAllRoutines(stepper);
    clock.Frames(30);
    // The reverse doesn't hold: stopping by component leaves the routines owned by its object
    // running.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"frame destroyed", "game 30"}));
}

Routine StartsAnother(Journal* j, engine::GameObject* o) {
    co_await NextFrame();
    j->Add("outer");
    // The new routine runs at once up to its NextFrame. That wait is entered while frame 1 resumes
    // routines, and it must last until frame 2 instead of ending in the same pass.
    engine::StartRoutine(o, EveryFrame(j, &o->engine(), 1));
    j->Add("outer after start");
}

TEST_F(TimeTest, RoutineStartedFromARoutineWaitsForItsOwnFrame) {
    engine::StartRoutine(owner, StartsAnother(&journal, owner));
    clock.Frames(3);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"outer", "outer after start", "routine 2"}));
}

TEST_F(TimeTest, StartWithoutOwnerIsLoggedAndNeverRuns) {
    engine::LogCapture log;
    // The cast gives the null pointer a type, since StartRoutine accepts both objects and
    // components.
    const RoutineHandle h = engine::StartRoutine(static_cast<engine::GameObject*>(nullptr), EveryFrame(&journal, &engine, 1));
    Step();
    EXPECT_FALSE(h);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(TimeTest, WakeQueryReportsTheNextDueRoutine) {
    auto& runner = engine.Service<engine::RoutineRunner>();
    Step();
    // Infinity means that nothing is asking for a frame.
    EXPECT_TRUE(std::isinf(engine.SecondsUntilNextFrameNeeded()));

    engine::StartRoutine(owner, GameWait(&journal, &engine, 2));
    engine::StartRoutine(owner, RealWait(&journal, &engine, 3));
    // At scale 1, the nearer of 2 game seconds and 3 real seconds is 2.
    EXPECT_DOUBLE_EQ(runner.SecondsUntilDue(), 2);
    engine.SetTimeScale(0.5);
    EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrameNeeded(), 3);  // 2 game seconds take 4 real ones
    engine.SetTimeScale(0);
    // At scale 0 the game wait never comes due, so only the real wait counts.
    EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrameNeeded(), 3);

    const RoutineHandle frames = engine::StartRoutine(owner, EveryFrame(&journal, &engine, 1));
    // A routine waiting for the next frame needs one straight away. Once it is stopped, the answer
    // returns to the 3 seconds of the real wait.
    EXPECT_EQ(engine.SecondsUntilNextFrameNeeded(), 0);
    engine::StopRoutine(frames);
    EXPECT_DOUBLE_EQ(engine.SecondsUntilNextFrameNeeded(), 3);
}

}  // namespace
}  // namespace timetest
