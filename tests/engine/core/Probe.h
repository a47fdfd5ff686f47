// A component that writes each lifecycle call into a shared journal and can run a test's action there.
#pragma once

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace coretest {

// Outlives the engine in every fixture, so destruction hooks run during teardown still have a place to write.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines so far, leaving the journal empty for the next step of a test.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Probe : public engine::Component {
public:
    using Action = std::function<void(Probe&)>;
    Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    Action onAwake, onEnable, onDisable, onStart, onUpdate, onDestroy;
    int updates = 0;
    const std::string& tag() const { return tag_; }

protected:
    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override {
        ++updates;
        Hook("Update", onUpdate);
    }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

private:
    void Hook(const char* name, const Action& action) {
        journal_.Add(tag_ + "." + name);
        if (action) action(*this);
    }
    Journal& journal_;
    std::string tag_;
};

// Engine plus journal, stepped at 60 Hz.
class CoreTest : public ::testing::Test {
protected:
    Probe* AddProbe(engine::GameObject* o, const std::string& tag) { return o->AddComponent<Probe>(journal, tag); }
    // An object holding one probe whose tag is the object's name.
    Probe* MakeProbed(const std::string& name, engine::GameObject* parent = nullptr) {
        return AddProbe(engine.CreateObject(name, parent), name);
    }
    void Step() { engine.Step(1.0 / 60.0); }

    Journal journal;
    engine::Engine engine;
};

using Lines = std::vector<std::string>;

}  // namespace coretest
