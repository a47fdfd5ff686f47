// Start-up settings made once the start scene exists.
#include "screens/scenes/FirstSceneController.h"

#include "engine/platform/Application.h"
#include "playerdata/CPlayerPrefs.h"

void FirstSceneController::Awake() {
    instance = this;
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    CPlayerPrefs::useRijndael(true);
}
