// The daily calendar screen's start: the scene's music.
#include "features/daily/DailyController.h"

#include "ui/audio/Utils.h"

void DailyController::Start() {
    BaseController::Start();
    Tarnwick::Utils::SetMusic();
}
