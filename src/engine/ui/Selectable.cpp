// Control state and its tint.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Keeps a control's pressed and hovered flags and shows them, together with whether it can be
// used, as a tint on the target graphic. Each change of state ends in ApplyTint, which works the
// colour out afresh and does nothing without a graphic.
void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupStateAt(gameObject()).interactable;
}

void Selectable::SetHovered(bool on) {
    if (hovered_ == on) return;
    hovered_ = on;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
    // Only controls that also handle selection take it; pressing another kind leaves the current
    // selection alone.
    if (dynamic_cast<ISelectHandler*>(this) != nullptr)
        engine().Service<EventSystem>().SetSelectedGameObject(gameObject());
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Cleared without asking IsInteractable, so a control disabled during a press does not stay
    // pressed.
    pressed_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    ApplyTint();
}

// Canvas groups above may change without telling the control, so the tint follows every frame.
void Selectable::Update() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (g == nullptr) return;
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    g->SetTint(!IsInteractable() ? colors.disabled
               : pressed_        ? colors.pressed
               : hovered_        ? colors.highlighted
                                 : colors.normal);
}

}  // namespace engine
