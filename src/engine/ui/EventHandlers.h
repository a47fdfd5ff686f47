// Pointer event data and the handler interfaces that components implement to receive pointer events.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vec2 position;        // screen pixels, origin bottom-left (as Input::mousePosition)
    Vec2 windowPosition;  // window pixels, origin top-left
    Vec2 delta;           // screen pixels moved since the previous event of this pointer
    Vec2 pressPosition;   // screen pixels where the press happened
    Vec3 worldPosition;   // `position` through the main camera
    bool dragging = false;
    bool eligibleForClick = false;
    // Valid during the handler call only.
    GameObject* pointerCurrentRaycast = nullptr;  // what is under the pointer now
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;

    // The pointer in `rt`'s local space (canvas units for UI); false when `rt` has no extent.
    bool LocalPosition(const RectTransform& rt, Vec2& local) const;
};

struct IPointerDownHandler { virtual void OnPointerDown(PointerEventData& e) = 0; virtual ~IPointerDownHandler() = default; };
struct IPointerUpHandler { virtual void OnPointerUp(PointerEventData& e) = 0; virtual ~IPointerUpHandler() = default; };
struct IPointerClickHandler { virtual void OnPointerClick(PointerEventData& e) = 0; virtual ~IPointerClickHandler() = default; };
// Called on the drag target when the press happens, before any drag (scroll views stop coasting).
struct IInitializePotentialDragHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
    virtual ~IInitializePotentialDragHandler() = default;
};
struct IBeginDragHandler { virtual void OnBeginDrag(PointerEventData& e) = 0; virtual ~IBeginDragHandler() = default; };
struct IDragHandler { virtual void OnDrag(PointerEventData& e) = 0; virtual ~IDragHandler() = default; };
struct IEndDragHandler { virtual void OnEndDrag(PointerEventData& e) = 0; virtual ~IEndDragHandler() = default; };
// Keyboard focus: an input field is edited while selected.
struct ISelectHandler { virtual void OnSelect() = 0; virtual ~ISelectHandler() = default; };
struct IDeselectHandler { virtual void OnDeselect() = 0; virtual ~IDeselectHandler() = default; };

}  // namespace engine
