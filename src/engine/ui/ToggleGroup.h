// Makes its toggles exclusive: turning one on turns the others off (tabs, option rows).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

#include <vector>

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether clicking the toggle that is on may leave none on.
    bool allowSwitchOff = false;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Turns the others off (with their change events) once `t` came on.
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
