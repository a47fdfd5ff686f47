// World select behaviour: the items' entrance and their refresh.
#include "features/worlds/WorldController.h"

#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tweening.h"
#include "features/worlds/WorldItem.h"

#include <vector>

// Brings the world items in from the right and refreshes them on request. Start parks them one
// canvas width away and SlideItemsIn then moves them to x 0 one after another, while other code
// reaches UpdateUI through the instance set here.
void WorldController::Awake() {
    BaseController::Awake();
    instance = this;
}

void WorldController::Start() {
    BaseController::Start();
    if (!scrollContent) return;
    const float offScreen = rootCanvas ? rootCanvas->size().x : 0;
    for (const auto& item : scrollContent->children()) {
        const engine::Vec3 p = item->localPosition();
        item->SetLocalPosition({offScreen, p.y, 0});
    }
    (void)engine::StartRoutine(this, SlideItemsIn());
}

engine::Routine WorldController::SlideItemsIn() {
    co_await engine::WaitForSeconds(kFirstDelay);
    std::vector<engine::Handle<engine::GameObject>> items;
    // Handles are collected up front because the routine pauses between items; one destroyed
    // meanwhile yields null and is skipped.
    if (scrollContent)
        for (const auto& item : scrollContent->children()) items.emplace_back(item.get());
    for (auto& item : items) {
        if (engine::GameObject* o = item.get())
            engine::tween::MoveLocal(o, {0, o->localPosition().y, 0}, kSlideSeconds);
        // Shorter than a slide, so slides overlap: the second item starts at 0.15 s, the first
        // lands at 0.35 s.
        co_await engine::WaitForSeconds(kNextItemDelay);
    }
}

void WorldController::UpdateUI() {
    if (!scrollContent) return;
    std::vector<WorldItem*> items;
    scrollContent->GetComponentsInChildren(items, true);
    for (WorldItem* item : items) item->UpdateUI();
}
