// The scene's configuration object: holds the tuning record the game reads through ConfigController::Config().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "services/playerdata/GameConfig.h"

class ConfigController : public engine::Component {
public:
    // Filled from the game settings; the scene content may replace it before the creation hook.
    GameConfig config = GameConfig::FromSettings();

    // The newest created controller; absent once it dies.
    static inline engine::Handle<ConfigController> instance;

    // instance->config. Without a live controller (a tool, or code run before the scene is built) the
    // record comes straight from the game settings, after one warning line.
    static const GameConfig& Config();

protected:
    void Awake() override { instance = this; }
};
