// When a windowed loop steps the engine: at the target frame rate while something changes, and not at
// all while nothing does, so that an idle window costs next to no processor time.
#pragma once

namespace engine {

class FramePacer {
public:
    struct Decision {
        bool step = false;
        double frameSeconds = 0;  // when stepping: the real time the frame stands for
        // When stepping: the engine had said it needed no frame for a while, so the time since the last
        // frame was a wait, not a stall (Engine::StepAfterIdle).
        bool afterIdle = false;
        double waitSeconds = 0;   // when not stepping: how long to wait for input before asking again
    };

    // Nothing pending at all: wait for input this long at most, then ask again, so that messages
    // posted from other threads are seen soon even though they wake no one.
    static constexpr double kIdleWait = 0.1;

    // `now` is the wall clock in seconds; `secondsUntilNeeded` the engine's answer (0: a frame is wanted
    // now, infinity: nothing pending); `keepStepping` runs every frame regardless (runs with a limit).
    Decision Decide(double now, double secondsUntilNeeded, double targetFrameRate, bool keepStepping);
    // Called right after a step that began at `now`.
    void Stepped(double now) {
        lastStep_ = now;
        stepped_ = true;
        idle_ = false;
    }

private:
    double lastStep_ = 0;
    bool stepped_ = false;
    bool idle_ = false;
};

}  // namespace engine
