// The authored part of an animation state machine: states with clip lengths, parameters, transitions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

struct AnimatorState {
    std::string name;
    float length = 0;  // clip length in seconds; 0: no clip (a resting state, no end event)
    bool loop = false;
    float speed = 1;
    // Drives the animated properties: called with the clip's progress, 0 at entry .. 1 at the end
    // (the fraction of the current cycle for a looping clip).
    std::function<void(Animator&, float)> drive;
    // Called each time the clip reaches its end (never for a state without a clip).
    std::function<void(Animator&)> onEnd;
};

struct AnimatorCondition {
    enum class Kind { Trigger, IfTrue, IfFalse } kind = Kind::Trigger;
    std::string parameter;
};

// Taken when every condition holds; with an exit time only once the clip has played that fraction
// of its length (1 = its end). A transition from "" leaves any state.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;

    AnimatorTransition& OnTrigger(std::string name) {
        conditions.push_back({AnimatorCondition::Kind::Trigger, std::move(name)});
        return *this;
    }
    AnimatorTransition& When(std::string boolName, bool value) {
        conditions.push_back({value ? AnimatorCondition::Kind::IfTrue : AnimatorCondition::Kind::IfFalse,
                              std::move(boolName)});
        return *this;
    }
    AnimatorTransition& AtEnd(float exitTimeFraction = 1) {
        hasExitTime = true;
        exitTime = exitTimeFraction;
        return *this;
    }
};

// Shared by every animator that plays it (dialog templates build one and reuse it).
class AnimatorController {
public:
    // The first state added is the default (entry) state unless SetDefaultState says otherwise.
    AnimatorState& AddState(std::string name, float length = 0, std::function<void(Animator&, float)> drive = {},
                            bool loop = false);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    void AddTrigger(std::string name) { triggers_.push_back(std::move(name)); }
    void AddBool(std::string name, bool defaultValue = false) { bools_[std::move(name)] = defaultValue; }
    // Transitions are tried in the order they were added.
    AnimatorTransition& AddTransition(std::string from, std::string to);

    const AnimatorState* FindState(std::string_view name) const;
    const std::string& defaultState() const { return defaultState_; }
    const std::vector<std::unique_ptr<AnimatorState>>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

private:
    // Pointers to states stay valid while states are added.
    std::vector<std::unique_ptr<AnimatorState>> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::string> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::string defaultState_;
};

}  // namespace engine
