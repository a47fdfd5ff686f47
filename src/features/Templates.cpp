// Every feature's dialog templates and the scenes' holder.
#include "features/Templates.h"

#include "features/codes/CodeDialogs.h"
#include "features/daily/DailyDialogs.h"
#include "features/dialogs/DialogTemplates.h"
#include "features/play/GameScene.h"
#include "features/worlds/WorldSelectScene.h"
#include "ui/scenes/GameMasterContent.h"

namespace content {

// Runs the six registration steps on one engine, the dialog families first and the game master
// template last, because its holder takes its players from the dialog templates. Nothing here
// builds a scene.
void RegisterTemplates(engine::Engine& engine) {
    RegisterDialogTemplates(engine);
    RegisterGameDialogTemplates(engine);
    RegisterWorldDialogTemplates(engine);
    RegisterDailyDialogTemplates(engine);
    RegisterCodeDialogTemplates(engine);
    RegisterGameMasterTemplate(engine);
}

}  // namespace content
