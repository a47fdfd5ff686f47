// Start-up settings made once the start scene exists.
#include "features/home/FirstSceneController.h"

#include "engine/platform/Application.h"
#include "services/playerdata/CPlayerPrefs.h"

void FirstSceneController::Awake() {
    instance = this;
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    CPlayerPrefs::useRijndael(true);
}
