// Binds a UI toggle to the music switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Toggle.h"

class ToggleMusic : public engine::Component {
public:
    // The toggle on this object unless set.
    engine::Handle<engine::Toggle> toggle;

protected:
    void Start() override;
};
