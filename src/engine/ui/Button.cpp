// Button clicks.
#include "engine/ui/Button.h"

namespace engine {

// Passes on left clicks only, and only while IsInteractable() holds.
void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
