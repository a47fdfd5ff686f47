// Clocks that drive the engine's frames: the steady wall clock for play, a manual one for tests.
#pragma once

#include <chrono>

namespace engine {

class Engine;

// Real seconds since the clock was made.
class SteadyClock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Steps an engine by exact frame times, so timing behaviour is deterministic in tests.
class ManualClock {
public:
    explicit ManualClock(Engine& engine, double frameSeconds = 1.0 / 60.0)
        : engine_(engine), frame_(frameSeconds) {}

    void SetFrameSeconds(double s) { frame_ = s; }
    double FrameSeconds() const { return frame_; }
    // One frame of the given real length (the default frame time when omitted).
    void Step();
    void Step(double seconds);
    // Frames of the default length until at least `seconds` of real time have passed.
    void Advance(double seconds);
    void Frames(int n);

private:
    Engine& engine_;
    double frame_;
};

}  // namespace engine
