// Fades a whole UI subtree and switches its hit tests and controls off together (dialog panels).
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class CanvasGroup : public Component, public Fadeable {
public:
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override {
        a = a < 0 ? 0 : a > 1 ? 1 : a;
        if (alpha_ == a) return;
        alpha_ = a;
        MarkDirty();
    }
    // Controls below refuse input when false.
    bool interactable = true;
    // Elements below are not hit by pointer events when false.
    bool blocksRaycasts = true;
    // Groups above this one do not matter for the three values.
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1;
};

class GameObject;
// The combined group state at an object (product of alphas; any group saying no wins).
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateAt(const GameObject* object);

}  // namespace engine
