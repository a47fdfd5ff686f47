// Shared pieces of the routine, timer and tween tests: an engine on a 60 Hz manual clock and a component
// that runs a test's action in its per-frame step.
#pragma once

#include "engine/core/Engine.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace timetest {

// Outlives the engine in every fixture, so frames destroyed during teardown still have a place to write.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Stepper : public engine::Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class TimeTest : public ::testing::Test {
protected:
    int64_t Frame() const { return engine.time().frameCount; }
    // One 60 Hz frame; it also clears the engine's own wake reasons (a new object asks for a frame),
    // so that SecondsUntilNextFrameNeeded then reports only what the services ask for.
    void Step() { clock.Step(); }

    Journal journal;
    engine::Engine engine;
    engine::ManualClock clock{engine, 1.0 / 60.0};
    engine::GameObject* owner = engine.CreateObject("Owner");
};

}  // namespace timetest
