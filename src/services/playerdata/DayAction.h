// Fires once when a scene starts on a day at least dayInterval days after it last fired.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

// Days are whole local days since 1970 (CUtils::GetCurrentTimeInDays); the last firing day is kept
// enciphered under "day_action_" + actionName, -1 when it never fired.
class DayAction : public engine::Component {
public:
    int dayInterval = 1;
    std::string actionName;
    engine::Event<> onActionReached;

protected:
    void Start() override;
};
