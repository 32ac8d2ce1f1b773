// Anchoring to the screen's edges.
#include "engine/widgets/screen_anchor.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas_fit.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Turns an object's place on the portrait canvas into a rectangle for the current screen and
// writes it to the transform. OnEnable and Update both go through Apply, which records the
// laid-out centre and size once, calls the static Place and, for FillScreen, converts the result
// into the parent's space. Each pass starts from the recorded values, not from the moved
// transform, so shifts do not add up.
Rect ScreenAnchor::Place(Anchor anchor, Vec2 position, Vec2 size, const ScreenArea& area) {
    const Rect& safe = area.safe;
    const float riseTop = safe.y + safe.height - kCanvasHeight * 0.5f;  // how far the top edge moved up
    const float dropBottom = safe.y + kCanvasHeight * 0.5f;             // and the bottom edge (negative: down)
    const Vec2 corner{position.x - size.x * 0.5f, position.y - size.y * 0.5f};
    switch (anchor) {
        case Anchor::Top: return {corner.x, corner.y + riseTop, size.x, size.y};
        case Anchor::Bottom: return {corner.x, corner.y + dropBottom, size.x, size.y};
        // With a safe area from y = -1100, 2200 high, on the 1920 canvas, riseTop is 140 and
        // dropBottom -140: the rectangle starts 140 lower and is 280 taller.
        case Anchor::TopAndBottom: return {corner.x, corner.y + dropBottom, size.x, size.y + riseTop - dropBottom};
        case Anchor::FillScreen: return area.visible;
        case Anchor::ScreenWidth: {
            const Rect& v = area.visible;
            const float half = std::max(std::max(-v.x, v.x + v.width), size.x * 0.5f);
            return {position.x - half, corner.y, 2.0f * half, size.y};
        }
    }
    return {corner.x, corner.y, size.x, size.y};
}

void ScreenAnchor::OnEnable() { Apply(); }

Rect ScreenAnchor::UnderParent(const Rect& canvas) const {
    const GameObject* parent = gameObject()->parent();
    if (!parent) return canvas;
    const Affine2 toCanvas = parent->LocalToCanvas();
    // A zero scale has no inverse, so it takes the same way out as a turned parent.
    if (toCanvas.b != 0.0f || toCanvas.c != 0.0f || toCanvas.a == 0.0f || toCanvas.d == 0.0f) return canvas;  // turned
    const Affine2 toLocal = toCanvas.Inverse();
    const Vec2 a = toLocal.Apply({canvas.x, canvas.y});
    const Vec2 b = toLocal.Apply({canvas.x + canvas.width, canvas.y + canvas.height});
    // Taking the minimum and the absolute difference keeps the size positive under a parent with
    // negative scale, where the corners swap.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void ScreenAnchor::Update() {
    // A background covers the screen while the panel it belongs to plays its show or hide clip too.
    if (anchor == Anchor::FillScreen || revision_ != gameObject()->world().screenRevision()) Apply();
}

void ScreenAnchor::Apply() {
    RectTransform& t = gameObject()->transform;
    // Worked out on the object's centre, so its pivot may be anywhere.
    const Vec2 pivotFromCentre{t.pivot.x - 0.5f, t.pivot.y - 0.5f};
    if (!laidOut_) {
        position_ = {t.localPosition.x - pivotFromCentre.x * t.sizeDelta.x,
                     t.localPosition.y - pivotFromCentre.y * t.sizeDelta.y};
        size_ = t.sizeDelta;
        laidOut_ = true;
    }
    const World& world = gameObject()->world();
    revision_ = world.screenRevision();
    Rect r = Place(anchor, position_, size_, world.screenArea());
    if (anchor == Anchor::FillScreen) r = UnderParent(r);
    t.localPosition.x = r.center().x + pivotFromCentre.x * r.width;
    t.localPosition.y = r.center().y + pivotFromCentre.y * r.height;
    t.sizeDelta = {r.width, r.height};
}

}  // namespace engine
