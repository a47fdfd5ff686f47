// Creation and start steps shared by the scene controllers.
#include "screens/scenes/BaseController.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "playerdata/CPlayerPrefs.h"
#include "screens/scenes/GameMaster.h"

void BaseController::Awake() {
    if (!GameMaster::instance && !gameMaster.empty()) engine().Instantiate(gameMaster);
    // The tweens of this engine are two-dimensional already; nothing to switch.
    CPlayerPrefs::useRijndael(true);
    engine().Service<engine::ApplicationService>().onApplicationPause.Add(this,
                                                                          [this](bool p) { OnApplicationPause(p); });
}

void BaseController::Start() {
    engine::PlayerPrefs::Save();
    if (Music::instance) Music::instance->Play(music);
    // Banner visibility (and lifting affectedByAd above it) follows the ad module once it is wired in.
}

void BaseController::OnApplicationPause(bool) { engine::PlayerPrefs::Save(); }
