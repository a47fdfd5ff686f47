// One world entry of the world select screen: locked cover or progress, and where a tap leads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"

class WorldItem : public engine::Component {
public:
    engine::Handle<engine::GameObject> lockedImage;
    engine::Handle<engine::Text> progress;

    void UpdateUI();
    // Open: level select of this world. Locked: the unlock dialog for it.
    void OnClick();

    int World() const { return world; }
    bool IsUnlocked() const { return isUnlocked; }

protected:
    void Start() override;

private:
    void OpenUnlockDialog();

    int world = 0;  // the item's index among its siblings
    bool isUnlocked = false;
};
