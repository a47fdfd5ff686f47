// The scene table: one line per scene.
#include "app/Scenes.h"

#include "app/CheckScene.h"
#include "content/scenes/GameScenes.h"
#include "engine/core/Engine.h"

namespace app {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kCheckSceneIndex, "EngineCheck", BuildCheckScene);
    content::RegisterGameScenes(engine);
}

}  // namespace app
