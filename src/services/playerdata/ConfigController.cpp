// The tuning record's access point, with a settings-file fallback when no scene carries one.
#include "services/playerdata/ConfigController.h"

#include "engine/platform/Log.h"
#include "services/playerdata/GameSettings.h"


const GameConfig& ConfigController::Config() {
    if (ConfigController* c = instance.get()) return c->config;
    struct Fallback {
        int generation = -1;
        GameConfig config;
    };
    static Fallback fallback;
    if (fallback.generation != GameSettings::Generation()) {
        engine::Log::Warning("No ConfigController in the scene; the tuning values come straight from the game settings");
        fallback.config = GameConfig::FromSettings();
        fallback.generation = GameSettings::Generation();
    }
    return fallback.config;
}
