// The persistent holder's start: keep the first one, mark it to survive, drop later copies.
#include "ui/scenes/GameMaster.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void GameMaster::Awake() {
    if (instance && instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    // Only root objects survive a load, so a holder placed under something else moves out first.
    if (gameObject()->parent() != nullptr) gameObject()->SetParent(nullptr, true);
    gameObject()->DontDestroyOnLoad();
}
