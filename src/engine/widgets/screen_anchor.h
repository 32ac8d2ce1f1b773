// Keeps an object on the screen's edges whatever the screen's shape. The object is laid out as on the
// portrait 1080 x 1920 canvas, under parents that sit centred on that canvas at rest (a panel playing its
// show clip moves the anchored object with it); the anchor then moves it as far as the screen's edges lie
// beyond that canvas's:
// - Top, Bottom: keeps its distance to the top (bottom) edge of the safe area;
// - TopAndBottom: both of its edges keep theirs, so it grows with the screen's height (the board's area);
// - FillScreen: covers the whole screen, past the safe area to every edge (backgrounds, dimming), also
//   while a parent is scaled or moved by a clip;
// - ScreenWidth: reaches past both side edges of the screen, centred on the column, its height and place
//   kept (a pager, whose neighbouring pages must lie beyond the screen's edges, not beside the column).
// Objects without an anchor stay in the centred column. Add the anchor once the object is laid out: the
// place and size it has then are the ones it keeps on a 9:16 screen.
#pragma once

#include <cstdint>

#include "engine/canvas_fit.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class Anchor : std::int32_t { Top = 0, Bottom = 1, TopAndBottom = 2, FillScreen = 3, ScreenWidth = 4 };

class ScreenAnchor : public Component {
public:
    ScreenAnchor() = default;
    explicit ScreenAnchor(Anchor edge) : anchor(edge) {}  // the anchor holds from its first activation

    Anchor anchor = Anchor::Top;

    // Where the anchor puts an object centred at `position` with `size` on the portrait canvas. The safe
    // area is centred on the layout origin, so an object anchored to both edges keeps its centre.
    static Rect Place(Anchor anchor, Vec2 position, Vec2 size, const ScreenArea& area);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    // A rectangle of the canvas in the parent's space, for a parent that is only moved and scaled.
    Rect UnderParent(const Rect& canvas) const;

    bool laidOut_ = false;
    Vec2 position_;  // its centre, as laid out on the portrait canvas
    Vec2 size_;
    unsigned revision_ = 0;
};

}  // namespace engine
