// The templates and menu scenes (home, world select, level select) as the app registers them, for
// tests that build the menus on the headless engine without the app layer.
#pragma once

#include "engine/core/Engine.h"
#include "features/Templates.h"
#include "features/daily/DailyScene.h"
#include "features/home/HomeScene.h"
#include "features/levels/LevelSelectScene.h"
#include "features/play/GameScene.h"
#include "features/worlds/WorldSelectScene.h"
#include "ui/scenes/SceneIds.h"

namespace testsupport {

inline void RegisterMenuScenes(engine::Engine& engine) {
    content::RegisterTemplates(engine);
    content::RegisterHomeScene(engine);
    content::RegisterWorldSelectScene(engine);
    content::RegisterLevelSelectScene(engine);
    content::RegisterDailyScene(engine);
}

}  // namespace testsupport
