// A text that shows the gem balance and follows every change of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Text.h"

class BalanceLabel : public engine::Component {
public:
    // The text on the same object when not set.
    engine::Handle<engine::Text> text;

    void UpdateBalance();

protected:
    void Awake() override;
};
