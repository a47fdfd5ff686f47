// A development tool on a scene: sets up a test state (balance, all levels open, or a wiped store).
#pragma once

#include "engine/core/Component.h"

class DevelopmentOnly : public engine::Component {
public:
    bool setBalance = false;
    int ruby = 0;
    bool unlockAllLevels = false;
    bool clearAllPrefs = false;

protected:
    // In this order, so clearAllPrefs wins over the other two.
    void Start() override;
};
