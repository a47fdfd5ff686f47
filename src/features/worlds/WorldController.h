// The world select screen: one item per world of the chosen mode, sliding in one after another.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "ui/scenes/BaseController.h"

class WorldController : public BaseController {
public:
    static inline engine::Handle<WorldController> instance;

    engine::Handle<engine::RectTransform> rootCanvas;
    // Its children are the world items, in world order.
    engine::Handle<engine::GameObject> scrollContent;

    // Refreshes every world item (after a world was unlocked).
    void UpdateUI();

    static constexpr double kFirstDelay = 0.1;
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kNextItemDelay = 0.05;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine SlideItemsIn();
};
