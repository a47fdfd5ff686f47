// Stepping, completing and cancelling tweens.
#include "engine/tween/TweenService.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <limits>

namespace engine {

// Owns the tweens and steps them from a hook in the tween phase. Add appends to the list, StepAll
// advances it, and cancelling only sets ended_, which the other methods skip. Entries leave the
// list in one place, after the sweep, so completions may add or cancel tweens while it runs.
TweenService::TweenService(Engine& engine) : engine_(engine) {
    engine_.AddPhaseHook(Phase::Tweens, [this] { StepAll(); });
    engine_.AddWakeQuery([this] {
        return RunningCount() > 0 ? 0.0 : std::numeric_limits<double>::infinity();
    });
}

// Ids are counted up before use, so the first is 1 and 0 stays free to mean no tween.
Tween& TweenService::Add(std::unique_ptr<Tween> tween) {
    Tween& t = *tween;
    t.id_ = TweenId{++nextId_};
    t.bornFrame_ = engine_.time().frameCount;
    tweens_.push_back(std::move(tween));
    return t;
}

void TweenService::StepAll() {
    const Time& time = engine_.time();
    // Tweens added during the sweep are born this frame and wait for the next.
    const size_t n = tweens_.size();
    // Goes by index because a completion may call Add, and a growing vector would invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->ended_ || t->bornFrame_ >= time.frameCount) continue;
        const auto outcome = t->Advance(t->ignoreTimeScale_ ? time.unscaledDeltaTime : time.deltaTime);
        if (outcome == Tween::Outcome::Running) continue;
        // Set before the completion runs, so inside it the finished tween no longer counts as
        // running.
        t->ended_ = true;
        if (outcome == Tween::Outcome::Completed) t->RunCompletion();
    }
    std::erase_if(tweens_, [](const auto& t) { return t->ended_; });
}

void TweenService::Cancel(TweenId id) {
    if (!id) return;
    for (auto& t : tweens_)
        if (t->id_ == id) t->ended_ = true;
}

void TweenService::CancelAll(const GameObject* object) {
    if (object == nullptr) return;
    for (auto& t : tweens_)
        if (t->object_ == object) t->ended_ = true;
}

// Asks TargetAlive as well, since a tween with a dying target is not marked ended until its next
// step.
bool TweenService::IsTweening(const GameObject* object) const {
    if (object == nullptr) return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [object](const auto& t) { return !t->ended_ && t->object_ == object && t->TargetAlive(); });
}

bool TweenService::IsRunning(TweenId id) const {
    return id && std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& t) { return !t->ended_ && t->id_ == id; });
}

int TweenService::RunningCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended_; }));
}

}  // namespace engine
