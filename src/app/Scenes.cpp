// The scene table: one line per scene.
#include "app/Scenes.h"

#include "app/CheckScene.h"
#include "content/dialogs/DialogTemplates.h"
#include "content/editor/EditorScene.h"
#include "content/game/GameScene.h"
#include "content/scenes/GameScenes.h"
#include "engine/core/Engine.h"

namespace app {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kCheckSceneIndex, "EngineCheck", BuildCheckScene);
    // Templates first: every scene's dialog controller picks up the dialogs registered by then.
    content::RegisterDialogTemplates(engine);
    content::RegisterGameSceneAndDialogs(engine);
    content::RegisterGameScenes(engine);
    content::RegisterEditorScene(engine);
}

}  // namespace app
