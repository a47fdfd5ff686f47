// An on/off control: a click flips isOn and raises onValueChanged; the check graphic shows the state.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool> onValueChanged;
    // Shown while on (its opacity follows the state).
    Handle<Graphic> graphic;
    // Joins (or with nullptr leaves) an exclusive group.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowState();
    bool isOn_ = true;
    Handle<ToggleGroup> group_;
};

}  // namespace engine
