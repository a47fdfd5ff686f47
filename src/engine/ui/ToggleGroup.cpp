// Exclusive toggles.
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

// Keeps a list of toggles and turns the others off when one reports that it came on. Registering
// removes any earlier entry first, so a toggle is listed once.
void ToggleGroup::Register(Toggle* t) {
    Unregister(t);
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h || h.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // A copy: a change handler may register or unregister toggles.
    const auto toggles = toggles_;
    for (const auto& h : toggles)
        if (Toggle* t = h.get(); t != nullptr && t != on) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

// With several on, the earliest registered wins.
Toggle* ToggleGroup::ActiveToggle() const {
    for (const auto& h : toggles_)
        if (Toggle* t = h.get(); t != nullptr && t->isOn()) return t;
    return nullptr;
}

}  // namespace engine
