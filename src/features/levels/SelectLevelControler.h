// The level select screen: the level buttons of the current world, scrolled to the level to play.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "ui/scenes/BaseController.h"

class SelectLevelControler : public BaseController {
public:
    // Holds the level buttons, one per level in order; its pivot is at its top edge.
    engine::Handle<engine::RectTransform> scrollContent;
    // The visible viewport.
    engine::Handle<engine::RectTransform> scrollRect;

    // Brings the button of the unlocked level into the middle of the viewport.
    void ScrollToCurrent();

protected:
    void Start() override;

private:
    engine::Routine ScrollAfterFirstFrame();
};
