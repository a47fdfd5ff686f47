// Fires every repeatRateSeconds, the first time inTimeSeconds after the scene first started it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

// The time of the last firing is the timed action actionName (CUtils action times). Nothing polls:
// it is checked when the component starts and whenever UpdateAction is called.
class RepeatingAction : public engine::Component {
public:
    std::string actionName;
    int repeatRateSeconds = 0;
    int inTimeSeconds = 0;
    engine::Event<> onActionReached;

    void UpdateAction();

protected:
    void Start() override;
};
