// The persistent holder: the one object of the game that survives scene loads, with what it carries.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

// Unlike the scene singletons, the first instance wins: a scene that brings its own copy (or a
// template made twice) must not replace the fader and players that are already running.
class GameMaster : public engine::Component {
public:
    static inline engine::Handle<GameMaster> instance;

protected:
    void Awake() override;
};
