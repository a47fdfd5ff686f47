// The scene registry: which feature builds each scene of the table in ui/scenes/SceneIds.h.
#include "app/Scenes.h"

#include "app/CheckScene.h"
#include "engine/core/Engine.h"
#include "features/Templates.h"
#include "features/daily/DailyScene.h"
#include "features/editor/EditorScene.h"
#include "features/home/HomeScene.h"
#include "features/levels/LevelSelectScene.h"
#include "features/play/GameScene.h"
#include "features/worlds/WorldSelectScene.h"
#include "ui/scenes/SceneIds.h"

#include <stdexcept>
#include <string>

namespace app {

// Fills the engine's scene registry, then checks it against the scene table. The templates go in
// first, then each feature registers its own scene, and the check scene is added here directly
// under its name from the table's lookup.
void RegisterScenes(engine::Engine& engine) {
    content::RegisterTemplates(engine);

    content::RegisterHomeScene(engine);
    content::RegisterWorldSelectScene(engine);
    content::RegisterLevelSelectScene(engine);
    content::RegisterGameScene(engine);
    content::RegisterEditorScene(engine);
    content::RegisterDailyScene(engine);
    engine.RegisterScene(content::kEngineCheckScene, std::string(content::SceneName(content::kEngineCheckScene)),
                         BuildCheckScene);
    // A table entry without a builder throws here, at registration, rather than surfacing when
    // that scene is first loaded.
    for (const content::SceneEntry& s : content::kSceneTable) {
        if (!engine.HasScene(s.index)) throw std::logic_error("scene " + std::string(s.name) + " has no builder");
    }
}

}  // namespace app
