// Outlines of the panel shapes (rectangle, rounded rectangle, ellipse) as convex polygons in an object's
// local space, and the cuts a fill amount makes of them (horizontal, vertical, radial).
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/widgets/image.h"

namespace sdl {

enum class OutlineKind { Rectangle, RoundedRectangle, Ellipse };

// Counter-clockwise (y up). pixelsPerUnit picks how finely curves are cut, so they stay smooth on screen.
std::vector<engine::Vec2> ShapeOutline(OutlineKind kind, const engine::Rect& rect, float cornerRadius,
                                       float pixelsPerUnit);

// The last few outlines made, kept: the many shapes of one size that a frame draws (a board of tiles,
// each in its own place through its transform) are cut once, not once each.
class OutlineCache {
public:
    // The same outline ShapeOutline makes; valid until the next call.
    const std::vector<engine::Vec2>& Get(OutlineKind kind, const engine::Rect& rect, float cornerRadius,
                                         float pixelsPerUnit);

private:
    struct Entry {
        OutlineKind kind = OutlineKind::Rectangle;
        engine::Rect rect;
        float cornerRadius = 0.0f;
        float pixelsPerUnit = 0.0f;
        std::vector<engine::Vec2> outline;
    };
    static constexpr size_t kEntries = 8;
    Entry entries_[kEntries];
    size_t used_ = 0;
    size_t next_ = 0;  // the entry a new outline replaces
};

// Keeps the part of a convex polygon where dot(normal, p) <= limit.
std::vector<engine::Vec2> ClipHalfPlane(const std::vector<engine::Vec2>& polygon, engine::Vec2 normal, float limit);

// The visible part of a shape under a fill amount. Horizontal fills from the left, vertical from the
// bottom, radial clockwise from twelve o'clock around the rectangle's centre. A radial cut is not convex:
// it comes back with the centre as its first point, so a fan from that point covers it exactly.
std::vector<engine::Vec2> ApplyFill(const std::vector<engine::Vec2>& outline, const engine::Rect& rect,
                                    engine::FillMethod method, float amount, bool* fanFromCentre);

}  // namespace sdl
