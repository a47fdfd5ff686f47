// Shows an object only while a condition holds (a price tag while the action costs gems).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

#include <functional>

// Sits on an object that stays active (the target may be its child), so it keeps looking every frame.
class ShownWhile : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    std::function<bool()> condition;

protected:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh() {
        engine::GameObject* t = target.get();
        if (t == nullptr || !condition) return;
        const bool shown = condition();
        if (t->activeSelf() != shown) t->SetActive(shown);
    }
};
