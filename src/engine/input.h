// Pointer and key input. The platform queues raw events; the world turns them, once per frame, into
// down / up / click / begin-drag / drag / end-drag calls on the topmost raycast target under the pointer.
#pragma once

#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;

// Escape and Back are the back key; the rest move and press the keyboard focus (engine/focus_navigator.h):
// BackTab is Shift+Tab, Enter and Space tap, H and S press the controls a KeyShortcut names.
enum class Key : int {
    Escape = 0,
    Back = 1,
    Tab = 2,
    BackTab = 3,
    Up = 4,
    Down = 5,
    Left = 6,
    Right = 7,
    Enter = 8,
    Space = 9,
    H = 10,
    S = 11,
};

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;  // canvas units
    Vec2 pressPosition;
    Vec2 delta;
    GameObject* pressed = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

struct RawPointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int pointerId = 0;
    Vec2 position;  // canvas units: origin at the canvas centre, y up
};

// The key state the game polls (GetKeyDown is true during the frame in which the key went down).
// While a full-screen layer takes the input (World::SetInputLayer), only a reader under it hears keys.
class Input {
public:
    static bool GetKeyDown(Key key);
    static bool GetKeyDown(Key key, const GameObject* reader);
    // True in the frame a finger or the mouse went down anywhere (for whoever wants "the first tap").
    static bool GetPointerDown(const GameObject* reader = nullptr);
};

}  // namespace engine
