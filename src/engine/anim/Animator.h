// Plays an animation state machine on an object: parameters, the current state and its clip time.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // Game time by default; unscaled for animations that must run while the game is paused.
    UpdateMode updateMode = UpdateMode::Normal;
    // Otherwise the machine returns to its default state and parameters whenever it is enabled again.
    bool keepStateOnDisable = false;

    // A trigger stays set until a transition uses it (or it is reset).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Played length over clip length: past 1 once a clip has ended, cycles counted for loops.
    float normalizedTime() const;
    float currentStateLength() const { return state_ ? state_->length : 0; }
    // Jumps to a state now (its clip from the start).
    void Play(std::string_view stateName);

    // Raised with the state's name each time a clip reaches its end.
    Event<const std::string&> onStateEnd;

    // Advances by `seconds` of this animator's time; the animator system calls it once a frame.
    void Step(double seconds);
    // Whether the machine still needs frames (a clip playing, a transition waiting).
    bool IsRunning() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasParameter(std::string_view name, bool trigger) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t, float leftover);
    void Enter(const AnimatorState* s, float elapsed);
    void Drive();
    void Rebind();

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;
    float elapsed_ = 0;  // seconds into the current state's clip
    int endsReported_ = 0;  // end events raised since the state was entered
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    mutable std::set<std::string, std::less<>> reportedUnknown_;
    bool bound_ = false;
};

// Steps every enabled animator once per frame, after the tweens.
class Animators : public EngineService {
public:
    explicit Animators(Engine& engine);
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    void StepAll();
    Engine& engine_;
    std::vector<Handle<Animator>> animators_;
};

}  // namespace engine
