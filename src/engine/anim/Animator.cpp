// The state machine's step: condition transitions, clip time, end events and exit-time transitions.
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Runs one animator through its controller's states: parameters set from outside are tested by the
// transitions, a transition enters a state, and entering or advancing a state calls its drive
// function. Changes of state go through Enter, which resets the clip time and the count of
// reported ends together. Once per frame StepAll steps the enabled animators and asks for another
// frame while one of them still runs. State and transition callbacks can run arbitrary code in the
// middle of a step, so Step holds a handle to itself and rechecks it and the current state after
// they return.
const std::string kNoState;
// Zero-length states joined by exit-time transitions could chain forever; a step follows this many.
constexpr int kMaxChain = 8;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {}

// Clearing bound_ makes the new controller take effect even while disabled: the next OnEnable then
// rebinds, whatever keepStateOnDisable says.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bound_ = false;
    if (isActiveAndEnabled()) Rebind();
}

// Starts over from the controller's defaults. Pending triggers and changed bools are dropped
// first, since they may name parameters the new controller lacks.
void Animator::Rebind() {
    bound_ = true;
    triggers_.clear();
    bools_.clear();
    state_ = nullptr;
    elapsed_ = 0;
    if (!controller_) return;
    for (const auto& [name, value] : controller_->bools()) bools_[name] = value;
    const AnimatorState* entry = controller_->FindState(controller_->defaultState());
    if (entry == nullptr && !controller_->defaultState().empty())
        Log::WarningF("animator on {}: no default state {}", gameObject()->name(), controller_->defaultState());
    // The entry may be null here; the machine then rests without a state, and Step returns at
    // once.
    Enter(entry, 0);
}

void Animator::OnEnable() {
    if (!bound_ || !keepStateOnDisable) Rebind();
    engine().Service<Animators>().Add(this);
}

void Animator::OnDisable() { engine().Service<Animators>().Remove(this); }

bool Animator::HasParameter(std::string_view name, bool trigger) const {
    if (controller_) {
        if (trigger) {
            const auto& t = controller_->triggers();
            if (std::find(t.begin(), t.end(), name) != t.end()) return true;
        } else if (controller_->bools().find(name) != controller_->bools().end()) {
            return true;
        }
    }
    // insert reports true only for a name not seen before, so a script that sets an unknown
    // parameter every frame logs one warning per animator. Triggers and bools share this set.
    if (reportedUnknown_.insert(std::string(name)).second)
        Log::WarningF("animator on {}: no {} parameter {}", gameObject() ? gameObject()->name() : std::string("?"),
                      trigger ? "trigger" : "bool", name);
    return false;
}

void Animator::SetTrigger(std::string_view name) {
    if (!HasParameter(name, true)) return;
    // The set holds a trigger once however often it is set before a transition uses it. The frame
    // request below matters because an idle machine has stopped asking for frames.
    triggers_.emplace(name);
    if (gameObject()) engine().RequestFrame();
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!HasParameter(name, false)) return;
    bools_[std::string(name)] = value;
    if (gameObject()) engine().RequestFrame();
}

bool Animator::GetBool(std::string_view name) const {
    if (auto it = bools_.find(name); it != bools_.end()) return it->second;
    // Called only for its warning; the result is false either way.
    HasParameter(name, false);
    return false;
}

const std::string& Animator::currentStateName() const { return state_ ? state_->name : kNoState; }

float Animator::normalizedTime() const {
    if (state_ == nullptr) return 0;
    // A state without a clip counts as finished, which also avoids dividing by zero.
    if (state_->length <= 0) return 1;
    return elapsed_ / state_->length;
}

void Animator::Play(std::string_view stateName) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (s == nullptr) {
        Log::WarningF("animator on {}: no state {}", gameObject()->name(), stateName);
        return;
    }
    Enter(s, 0);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        switch (c.kind) {
        case AnimatorCondition::Kind::Trigger:
            if (triggers_.find(c.parameter) == triggers_.end()) return false;
            break;
        case AnimatorCondition::Kind::IfTrue:
        case AnimatorCondition::Kind::IfFalse: {
            auto it = bools_.find(c.parameter);
            // A bool with no stored value reads as false, so an IfFalse condition on it holds.
            const bool v = it != bools_.end() && it->second;
            if (v != (c.kind == AnimatorCondition::Kind::IfTrue)) return false;
            break;
        }
        }
    }
    return true;
}

// Uses up the triggers named in the conditions before entering the target, so that a drive
// function called by Enter already sees them cleared. Bools keep their values.
void Animator::Take(const AnimatorTransition& t, float leftover) {
    for (const auto& c : t.conditions)
        if (c.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(c.parameter);
    const AnimatorState* target = controller_->FindState(t.to);
    if (target == nullptr) {
        Log::WarningF("animator on {}: transition to missing state {}", gameObject()->name(), t.to);
        return;
    }
    Enter(target, leftover);
}

void Animator::Enter(const AnimatorState* s, float elapsed) {
    state_ = s;
    elapsed_ = elapsed;
    endsReported_ = 0;
    Drive();
}

// Turns seconds into clip progress. With length 0.5 and elapsed 1.25, n is 2.5: a looping state is
// driven with 0.5, the fraction of its third cycle, and a single clip is held at 1. A state of
// length 0 is driven with 1.
void Animator::Drive() {
    if (state_ == nullptr || !state_->drive) return;
    float t = 1;
    if (state_->length > 0) {
        const float n = elapsed_ / state_->length;
        t = state_->loop ? n - std::floor(n) : std::min(n, 1.f);
    }
    state_->drive(*this, t);
}

void Animator::Step(double seconds) {
    if (!controller_ || state_ == nullptr) return;
    // Drive functions and end callbacks may destroy this animator; the handle turns false then,
    // and no member may be touched after that.
    Handle<Animator> self(this);
    // A condition transition takes effect at the start of the step.
    for (const auto& t : controller_->transitions()) {
        // Skipping transitions into the current state keeps a bool that stays true from restarting
        // its state on every step.
        if (t.hasExitTime || (!t.from.empty() && t.from != state_->name) || t.to == state_->name) continue;
        if (!ConditionsHold(t)) continue;
        Take(t, 0);
        // At most one condition transition is taken per step. Going on would test the remaining
        // ones against the state just entered.
        break;
    }
    if (!self || state_ == nullptr) return;

    // A state entered just above also receives this step's full time.
    elapsed_ += static_cast<float>(seconds) * state_->speed;
    Drive();
    for (int chain = 0; chain < kMaxChain && self && state_ != nullptr; ++chain) {
        const AnimatorState* s = state_;
        // End events: once per finished cycle for loops, once for a clip; a state without a clip
        // (length 0, a resting state) has no end to report.
        const int cycles = s->length <= 0 ? 0
                           : s->loop     ? static_cast<int>(std::floor(elapsed_ / s->length))
                                         : (elapsed_ >= s->length ? 1 : 0);
        // Raises only the ends not yet reported. A loop of length 0.5 at elapsed 1.25 has finished
        // 2 cycles; if one was reported earlier, one more event follows.
        while (self && state_ == s && endsReported_ < cycles) {
            ++endsReported_;
            if (s->onEnd) s->onEnd(*this);
            if (self) onStateEnd.Invoke(s->name);
        }
        // A callback that moved the machine elsewhere ends the step, because the cycle count and
        // the exit tests below belong to the old state.
        if (!self || state_ != s) return;
        const AnimatorTransition* next = nullptr;
        for (const auto& t : controller_->transitions()) {
            if (!t.hasExitTime || (!t.from.empty() && t.from != s->name)) continue;
            // The threshold is compared with the total time in the state, not with the time in the
            // current loop cycle. For length 0 it is 0, so only the conditions decide.
            if (elapsed_ < t.exitTime * s->length || !ConditionsHold(t)) continue;
            next = &t;
            break;
        }
        if (next == nullptr) return;
        // Time past the exit point carries over so that chained clips lose none: length 0.5, exit
        // time 1 and elapsed 0.6 start the next state at 0.1. The next round then checks that
        // state's own end and exits.
        const float leftover = elapsed_ - next->exitTime * s->length;
        Take(*next, leftover);
    }
}

bool Animator::IsRunning() const {
    if (!controller_ || state_ == nullptr) return false;
    // An unused trigger keeps frames coming, since a later state may have a transition that uses
    // it.
    if (!triggers_.empty()) return true;
    // A loop without a drive function changes nothing on screen by itself, so it does not ask for
    // frames.
    if (state_->loop) return static_cast<bool>(state_->drive);
    if (elapsed_ < state_->length) return true;
    for (const auto& t : controller_->transitions())
        if (t.hasExitTime && (t.from.empty() || t.from == state_->name) && ConditionsHold(t)) return true;
    return false;
}

// --- system --------------------------------------------------------------------------------------

Animators::Animators(Engine& engine) : engine_(engine) {
    engine.AddPhaseHook(Phase::Tweens, [this] { StepAll(); });
}

void Animators::Add(Animator* a) {
    // Removing first keeps an animator in the list once; it also clears out handles whose animator
    // is gone.
    Remove(a);
    animators_.emplace_back(a);
}

void Animators::Remove(Animator* a) {
    std::erase_if(animators_, [a](const Handle<Animator>& h) { return !h || h.get() == a; });
}

void Animators::StepAll() {
    const Time& time = engine_.time();
    // A copy: a state's callback may enable, disable or destroy animators.
    const std::vector<Handle<Animator>> list = animators_;
    bool running = false;
    for (const auto& h : list) {
        Animator* a = h.get();
        if (a == nullptr || !a->isActiveAndEnabled()) continue;
        a->Step(a->updateMode == Animator::UpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
        // Looked up again because Step may have destroyed the animator.
        if (Animator* still = h.get(); still != nullptr && still->IsRunning()) running = true;
    }
    if (running) engine_.RequestFrame();
}

}  // namespace engine
