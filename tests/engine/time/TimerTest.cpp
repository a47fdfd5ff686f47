// One-shot timers: the delay in game time, a delay of 0, cancelling and owners dying.
#include "TimeTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/routine/Timer.h"

namespace timetest {
namespace {

using engine::RoutineHandle;
using engine::Timer;

// Schedules one-shot tasks on an object or a component and reads from the journal in which frame
// each ran. Record builds a task that writes its name and the current frame, so a line such as
// "due 130" states both. Time moves only through the 60 Hz manual clock, and a Stepper's update is
// used to act inside a chosen frame, ahead of the timers due in it. Timers share RoutineHandle
// with routines, and a null task or owner gives an empty handle.
class TimerTest : public TimeTest {
protected:
    std::function<void()> Record(std::string name) {
        // The name is captured by value because the task runs long after Record has returned. The
        // frame is read when the task runs, not when it is scheduled.
        return [this, name] { journal.Add(name + " " + std::to_string(Frame())); };
    }
};

TEST_F(TimerTest, DelayOfZeroRunsInTheNextFrame) {
    Timer::Schedule(owner, 0, Record("between frames"));
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        // Scheduled during frame 2, it runs in frame 3 and not later in frame 2. The expected line
        // is the name "from frame 2" followed by 3.
        if (Frame() == 2) Timer::Schedule(owner, 0, Record("from frame 2"));
    };
    clock.Frames(4);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"between frames 1", "from frame 2 3"}));
}

TEST_F(TimerTest, DelayOfZeroRunsInTheNextFrameAlsoWhilePaused) {
    engine.SetTimeScale(0);
    Timer::Schedule(owner, 0, Record("paused"));
    // No game time passes at scale 0, so a zero delay must end with the next frame and not wait
    // for time to advance.
    Step();
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"paused 1"}));
}

TEST_F(TimerTest, RunsOnceAfterTheDelayInGameTime) {
    Timer::Schedule(owner, 0.5, Record("due"));
    clock.Frames(10);
    engine.SetTimeScale(0);
    clock.Frames(100);
    EXPECT_TRUE(journal.Take().empty());
    engine.SetTimeScale(1);
    clock.Frames(40);
    // 10 frames count, 100 paused ones don't, and the last 20 of the 30 follow: 10 + 100 + 20 =
    // 130.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"due 130"}));
}

TEST_F(TimerTest, CancelledInTheFrameItIsDueDoesNotRun) {
    RoutineHandle timer = Timer::Schedule(owner, 0.5, Record("due"));
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        // 0.5 s is due in frame 30, and updates run before that frame's timers.
        if (Frame() == 30) Timer::Cancel(timer);
    };
    clock.Frames(60);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(TimerTest, CancelledByAnotherTimerDueInTheSameFrameDoesNotRun) {
    RoutineHandle second;
    // The handle is captured by reference because it is assigned only below. Timers due in the
    // same frame run in the order they were scheduled, so this one can still cancel the second.
    Timer::Schedule(owner, 0.5, [&] {
        journal.Add("first");
        Timer::Cancel(second);
    });
    second = Timer::Schedule(owner, 0.5, Record("second"));
    clock.Frames(60);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"first"}));
}

TEST_F(TimerTest, OwnerDestroyedBeforeTheDelayEndsDropsTheTask) {
    auto* doomed = engine.CreateObject("Doomed");
    Timer::Schedule(doomed, 0.5, Record("doomed"));
    Timer::Schedule(owner, 0.5, Record("kept"));
    auto* stepper = owner->AddComponent<Stepper>();
    stepper->onUpdate = [&] {
        if (Frame() == 30) engine.Destroy(doomed);
    };
    clock.Frames(60);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"kept 30"}));
}

TEST_F(TimerTest, ComponentOwnedTimerDiesWithTheComponent) {
    auto* stepper = owner->AddComponent<Stepper>();
    Timer::Schedule(stepper, 0.1, Record("component"));
    engine.Destroy(stepper);
    clock.Frames(10);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(TimerTest, MissingTaskOrOwnerIsLoggedAndIgnored) {
    engine::LogCapture log;
    EXPECT_FALSE(Timer::Schedule(owner, 0, nullptr));
    // Each of the two bad calls gives an empty handle and one log line.
    EXPECT_FALSE(Timer::Schedule(static_cast<engine::GameObject*>(nullptr), 0, Record("none")));
    Step();
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace timetest
