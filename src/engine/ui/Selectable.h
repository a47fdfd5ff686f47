// The base of the controls: the interactable switch, keyboard selection and the hover, pressed and
// disabled tints.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normal = Color::White();
    // Under the mouse: a step towards the pressed look, so a desktop player sees what a click would hit.
    Color highlighted{0.86f, 0.86f, 0.86f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The switch, the enclosing canvas groups and the object's activity together.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // Set by the pointer routing as the mouse comes over the control and leaves it (touches never hover).
    void SetHovered(bool on);

    // Tinted to show the state; the graphic on the same object unless set.
    Handle<Graphic> targetGraphic;
    ColorBlock colors;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine
