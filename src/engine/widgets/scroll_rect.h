// A view that scrolls its content by dragging, with inertia after the finger lifts.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class GameObject;

// Clamped keeps the content inside the view's range; Unrestricted lets a drag move it anywhere (for a
// view whose own component decides where the content comes to rest, such as a pager).
enum class MovementType { Clamped, Unrestricted };

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<GameObject> content;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    MovementType movementType = MovementType::Clamped;
    float decelerationRate = 0.135f;  // fraction of velocity kept per second
    Vec2 velocity;

    bool dragging() const { return dragging_; }
    // 0..1 along each axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    // How far the content can move inside the view on each axis (0 when it fits).
    Vec2 scrollRange() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void Update() override;
    void ClampContent();

private:
    bool dragging_ = false;
    Vec2 lastDragDelta_;
};

}  // namespace engine
