#pragma once
// Pointer events of the UI and the handler interfaces components implement to receive them.
// The event system sends each event to the first object, from the one hit upward, that has an
// active and enabled component implementing the handler; every such component there gets it.
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vector2 screenPosition{0, 0};
    Vector3 worldPosition{0, 0, 0};
    int sortingOrder = 0;
    int depth = 0;  // draw position within its canvas: higher is drawn later, on top
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};       // screen pixels, bottom-left origin
    Vector2 delta{0, 0};          // since the last event of this pointer
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the object the pointer is over
    Ref<GameObject> pointerPress;    // what received the press (or will receive the click)
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;  // the press target of the previous click (for clickCount)
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false;
    int clickCount = 0;
    double clickTime = 0;

    // The camera to turn this event's screen points into a canvas's plane.
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Before a possible drag starts (scroll views stop their inertia here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
// Mouse wheel over the object (delta in wheel steps, y up).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data, Vector2 delta) = 0;
};
// Selection: one object at a time receives typed text (the focused input field).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
enum class UIKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(UIKey key) = 0;
};

}  // namespace engine
