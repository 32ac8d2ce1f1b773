// The scroll view: dragging, range clamping and the glide after release.
#include "engine/widgets/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

// Scrolls a content object by writing its localPosition, which runs from 0 down to minus the
// scroll range on a clamped axis. The drag handlers share dragging_ and velocity with Update: a
// drag moves the content and notes its speed, and after release Update glides on at that speed
// while it decays. Both paths end in ClampContent, which leaves Unrestricted content alone.
Vec2 ScrollRect::scrollRange() const {
    if (!content) return {};
    Vec2 view = gameObject()->transform.sizeDelta;
    Vec2 size = content->transform.sizeDelta;
    // Content 1500 wide in a 1000 wide view gives 500. Smaller content gives 0, never a negative
    // range, which would turn the bounds of std::clamp in ClampContent the wrong way round.
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

// Content is laid out with its left/bottom edge at -range at normalized 1, and at 0 at normalized 0,
// measured as an offset of content.localPosition from its rest position (0, 0).
Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Vec2 range = scrollRange();
    Vec3 p = content->transform.localPosition;
    return {range.x > 0 ? -p.x / range.x : 0.0f, range.y > 0 ? -p.y / range.y : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    if (!content) return;
    Vec2 range = scrollRange();
    if (horizontal) content->transform.localPosition.x = -Clamp01(value.x) * range.x;
    if (vertical) content->transform.localPosition.y = -Clamp01(value.y) * range.y;
}

void ScrollRect::ClampContent() {
    if (!content || movementType == MovementType::Unrestricted) return;
    Vec2 range = scrollRange();
    auto& p = content->transform.localPosition;
    p.x = std::clamp(p.x, -range.x, 0.0f);
    p.y = std::clamp(p.y, -range.y, 0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!content) return;
    if (horizontal) content->transform.localPosition.x += e.delta.x;
    if (vertical) content->transform.localPosition.y += e.delta.y;
    ClampContent();
    float dt = Time::unscaledDeltaTime();
    // 20 units in 0.02 s make 1000 a second; a zero dt keeps the earlier velocity instead of
    // dividing by it.
    if (dt > 0) velocity = {horizontal ? e.delta.x / dt : 0.0f, vertical ? e.delta.y / dt : 0.0f};
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::Update() {
    if (dragging_ || !inertia || !content) return;
    float dt = Time::unscaledDeltaTime();
    if (std::fabs(velocity.x) < 1.0f && std::fabs(velocity.y) < 1.0f) {
        velocity = {};
        return;
    }
    content->transform.localPosition.x += velocity.x * dt;
    content->transform.localPosition.y += velocity.y * dt;
    // The power of dt makes the decay independent of the frame rate: two 0.5 s frames keep as much
    // as one of 1 s.
    float keep = std::pow(decelerationRate, dt);
    velocity = velocity * keep;
    ClampContent();
}

}  // namespace engine
