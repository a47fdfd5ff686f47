// The tween service: steps every running tween once per frame in the tween phase.
#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class TweenService : public EngineService {
public:
    explicit TweenService(Engine& engine);
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Takes the tween over. It first moves in the frame after the current one (or in the next frame,
    // when added between frames), so its time counts from the moment it was made.
    Tween& Add(std::unique_ptr<Tween> tween);

    // Ended tweens stay ended; cancelling never runs a completion.
    void Cancel(TweenId id);
    void CancelAll(const GameObject* object);
    // False as soon as the object (or the component a tween fades) is being destroyed.
    bool IsTweening(const GameObject* object) const;
    bool IsRunning(TweenId id) const;
    int RunningCount() const;

    Engine& engine() const { return engine_; }

private:
    void StepAll();

    Engine& engine_;
    // Tweens keep their address while the list grows, since completions start tweens in mid-step.
    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 0;
};

}  // namespace engine
