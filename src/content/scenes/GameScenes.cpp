// Registration of the menu scenes and the persistent holder's template.
#include "content/scenes/GameScenes.h"

#include "content/dialogs/DialogTemplates.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterGameScenes(engine::Engine& engine) {
    // The menus open dialogs and the holder carries the players: both need those templates.
    if (!engine.HasTemplate(kDialogControllerTemplate)) RegisterDialogTemplates(engine);
    // World select opens the unlock dialog; its template comes with the game's dialogs.
    if (!engine.HasTemplate("UnlockPackage")) RegisterGameDialogTemplates(engine);
    RegisterGameMasterTemplate(engine);
    engine.RegisterScene(kHomeScene, "Home", BuildHomeScene);
    engine.RegisterScene(kWorldSelectScene, "WorldSelect", BuildWorldSelectScene);
    engine.RegisterScene(kLevelSelectScene, "LevelSelect", BuildLevelSelectScene);
}

}  // namespace content
