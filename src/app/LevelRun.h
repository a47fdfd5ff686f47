// What the two scripted players (pointer autoplay and key play) share: the game scene, the waits the
// game's own motions need, and where the level-complete dialog is found.
#pragma once

#include "ui/dialog/DialogController.h"
#include "ui/scenes/SceneIds.h"
#include "features/play/WinDialog.h"

namespace app::levelrun {

using content::kGameScene;
// After a load: the screen fader lifts (0.37 s) before the board takes input again.
constexpr double kSettleSeconds = 0.5;
// The stars of the level-complete dialog are all in after 0.5 s + 3 x 0.3 s, and its buttons answer.
constexpr double kStarsSeconds = 1.5;
constexpr double kSlideLandSeconds = 1.0;

inline WinDialog* OpenWinDialog() {
    DialogController* dc = DialogController::instance.get();
    return dc != nullptr ? dynamic_cast<WinDialog*>(dc->current.get()) : nullptr;
}

}  // namespace app::levelrun
