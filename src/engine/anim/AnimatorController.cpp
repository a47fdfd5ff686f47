// Building state machines.
#include "engine/anim/AnimatorController.h"

namespace engine {

// Fills the controller with states and transitions and finds states by name with a linear search,
// where the first of two equal names wins. States live behind pointers, so their references last;
// a transition's reference is good only until the next AddTransition call.
AnimatorState& AnimatorController::AddState(std::string name, float length, std::function<void(Animator&, float)> drive,
                                            bool loop) {
    // Has to come before the name is moved into the state below.
    if (defaultState_.empty()) defaultState_ = name;
    auto s = std::make_unique<AnimatorState>();
    s->name = std::move(name);
    // A negative length becomes 0, a state without a clip.
    s->length = length < 0 ? 0 : length;
    s->loop = loop;
    s->drive = std::move(drive);
    states_.push_back(std::move(s));
    return *states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    transitions_.push_back({std::move(from), std::move(to)});
    // Callers keep adding conditions through the returned reference right away.
    return transitions_.back();
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

}  // namespace engine
