// The scene's link to the outside of the game: the store page the rate buttons lead to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

#include <functional>

class JobWorker : public engine::Component {
public:
    static inline engine::Handle<JobWorker> instance;

    // Opens the game's page in the store; absent: rating keeps only the flag.
    std::function<void()> onLink2Store;

    // The rate buttons' action: the store link when the scene has one, then the "rate_game" flag.
    // (The game's design calls this CUtils.RateGame; CUtils here is the player data store.)
    static void RateGame();

protected:
    void Awake() override { instance = this; }
};
