// Toggle state.
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

// Holds an on/off state, shows it through the check graphic's opacity and reports changes. SetIsOn
// raises the event first and then tells the group, so the other toggles go off only after this
// one's handlers ran.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    // A handler may destroy this toggle; the handle shows whether group_ may still be read.
    Handle<Toggle> self(this);
    onValueChanged.Invoke(on);
    if (on && self)
        if (ToggleGroup* g = group_.get()) g->NotifyToggleOn(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Unregister(this);
    group_ = group;
    if (group == nullptr) return;
    group->Register(this);
    if (isOn_) {
        // Joining while on: a group keeps at most one toggle on.
        Toggle* active = group->ActiveToggle();
        if (active != nullptr && active != this) SetIsOnWithoutNotify(false);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    // A click cannot turn off the active toggle of a group that requires one; SetIsOn from code
    // still can.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetTint({1, 1, 1, isOn_ ? 1.f : 0.f});
}

}  // namespace engine
