// What the board and its tiles ask of the game scene controller: whether play has ended, and the two
// notices of a completed level.
#pragma once

#include "engine/core/Lifetime.h"
#include "features/play/PlayRecord.h"

#include <memory>

// The game scene controller (MainController) derives from this and calls SetAsCurrent when it is
// created, so the board reaches it as the design's MainController.instance without depending on the
// scene-controller layer. The newest live one wins; it reads absent once its owner has died.
class GameFlow {
public:
    virtual ~GameFlow() = default;

    // The level is completed or skipped: no more moves, undo, redo or hints.
    bool isComplete = false;

    // A forward move closed the path (before the ball starts).
    virtual void OnComplete() = 0;
    // The ball reached the goal and the stars are stored.
    virtual void OnBallToGoal() = 0;
    // Where the board reads and keeps the level's best moves and stars and its header names.
    virtual PlayRecord& record() { return PlayRecord::Shipped(); }

    static GameFlow* instance() { return current_.expired() ? nullptr : currentPtr_; }

protected:
    void SetAsCurrent(const engine::Lifetime& owner) {
        currentPtr_ = this;
        current_ = owner.Watch();
    }

private:
    static inline GameFlow* currentPtr_ = nullptr;
    static inline std::weak_ptr<void> current_;
};
