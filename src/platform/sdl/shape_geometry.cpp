// Shape outlines and fill cuts, in plain geometry so they can be checked without a screen.
#include "platform/sdl/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace sdl {
namespace {
constexpr float kPi = 3.14159265358979f;

// A quarter circle of 20 pixels' radius is about 31.4 pixels long and gets 11 segments. The limits
// keep a tiny arc from collapsing into one line and a huge one from costing more than 64.
int ArcSegments(float radiusPixels, float sweep) {
    // About one segment per 3 pixels of arc, so a curve never shows corners.
    int n = static_cast<int>(std::ceil(radiusPixels * sweep / 3.0f));
    return std::clamp(n, 2, 64);
}

void AddArc(std::vector<engine::Vec2>& out, engine::Vec2 centre, float rx, float ry, float from, float to,
            int segments) {
    // Both ends are included, so an arc of n segments adds n + 1 points.
    for (int i = 0; i <= segments; ++i) {
        float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + std::cos(t) * rx, centre.y + std::sin(t) * ry});
    }
}

// Angle of a direction measured clockwise from straight up, in 0..2pi.
float ClockAngle(engine::Vec2 d) {
    // The arguments are swapped from the usual y, x, which puts zero at straight up and makes
    // angles grow clockwise: right is pi/2, and left comes out as -pi/2 and is moved to 3pi/2.
    float a = std::atan2(d.x, d.y);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

// Where the ray from the centre at a clock angle leaves the convex outline.
engine::Vec2 RayExit(const std::vector<engine::Vec2>& outline, engine::Vec2 c, float angle) {
    // Sine for x and cosine for y match ClockAngle, and the length is 1, so t below is a plain
    // distance. For a 10 by 10 square around the centre, angle 0 meets the top edge at t = 5, s =
    // 0.5.
    engine::Vec2 d{std::sin(angle), std::cos(angle)};
    float best = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        engine::Vec2 a = outline[i];
        engine::Vec2 b = outline[(i + 1) % outline.size()];
        engine::Vec2 e = b - a;
        float den = d.x * e.y - d.y * e.x;
        // An edge parallel to the ray has no single crossing; its neighbours supply the exit
        // point.
        if (std::fabs(den) < 1e-9f) continue;
        engine::Vec2 ac = a - c;
        float t = (ac.x * e.y - ac.y * e.x) / den;  // along the ray
        float s = (ac.x * d.y - ac.y * d.x) / den;  // along the edge
        // The small slack on s keeps a ray through a corner from slipping between the two edges
        // that meet there. If no edge is hit, best stays 0 and the centre itself is returned.
        if (t >= 0.0f && s >= -1e-4f && s <= 1.0f + 1e-4f) best = std::max(best, t);
    }
    return {c.x + d.x * best, c.y + d.y * best};
}
}  // namespace

std::vector<engine::Vec2> ShapeOutline(OutlineKind kind, const engine::Rect& r, float cornerRadius,
                                       float pixelsPerUnit) {
    std::vector<engine::Vec2> out;
    const float left = r.x, bottom = r.y, right = r.x + r.width, top = r.y + r.height;
    if (kind == OutlineKind::Ellipse) {
        float rx = r.width * 0.5f, ry = r.height * 0.5f;
        int n = ArcSegments(std::max(rx, ry) * pixelsPerUnit, 2.0f * kPi);
        n = std::max(n, 12);
        // Stops one step short of the full turn, since the point at 2pi would repeat the first.
        for (int i = 0; i < n; ++i) {
            float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            out.push_back({r.center().x + std::cos(t) * rx, r.center().y + std::sin(t) * ry});
        }
        return out;
    }
    // No corner can be rounder than half the shorter side: a 100 by 40 panel asking for 30 gets 20
    // and becomes a pill.
    float radius = std::min({cornerRadius, r.width * 0.5f, r.height * 0.5f});
    if (kind == OutlineKind::Rectangle || radius <= 0.0f) {
        return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    }
    int n = ArcSegments(radius * pixelsPerUnit, kPi * 0.5f);
    // The arcs run counter-clockwise from the bottom right corner, and the straight sides arise
    // from joining the end of one to the start of the next. Changing their order would make the
    // outline cross itself.
    AddArc(out, {right - radius, bottom + radius}, radius, radius, -kPi * 0.5f, 0.0f, n);
    AddArc(out, {right - radius, top - radius}, radius, radius, 0.0f, kPi * 0.5f, n);
    AddArc(out, {left + radius, top - radius}, radius, radius, kPi * 0.5f, kPi, n);
    AddArc(out, {left + radius, bottom + radius}, radius, radius, kPi, kPi * 1.5f, n);
    // Where two arcs meet on a side of zero length (a pill), the duplicate point would make a zero edge.
    std::vector<engine::Vec2> unique;
    for (const auto& p : out)
        if (unique.empty() || std::fabs(unique.back().x - p.x) > 1e-4f || std::fabs(unique.back().y - p.y) > 1e-4f)
            unique.push_back(p);
    // The loop above compares neighbours only, so the last point is checked against the first
    // here, where the outline closes.
    while (unique.size() > 1 && std::fabs(unique.front().x - unique.back().x) <= 1e-4f &&
           std::fabs(unique.front().y - unique.back().y) <= 1e-4f)
        unique.pop_back();
    return unique;
}

const std::vector<engine::Vec2>& OutlineCache::Get(OutlineKind kind, const engine::Rect& rect, float cornerRadius,
                                                   float pixelsPerUnit) {
    for (size_t i = 0; i < used_; ++i) {
        const Entry& e = entries_[i];
        // Exact comparison of floats is intended: any difference only means a fresh outline, never
        // a wrong one.
        if (e.kind == kind && e.rect.x == rect.x && e.rect.y == rect.y && e.rect.width == rect.width &&
            e.rect.height == rect.height && e.cornerRadius == cornerRadius && e.pixelsPerUnit == pixelsPerUnit)
            return e.outline;
    }
    // The slots are refilled in turn, so the outline made longest ago goes first, however recently
    // it was used. This overwriting is why a returned reference lasts only until the next call.
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    // After the eighth outline next_ wraps to 0, which would read as none in use, so the full
    // count is taken instead; from then on the maximum holds it at 8.
    used_ = std::max(used_, next_ == 0 ? kEntries : next_);
    e = {kind, rect, cornerRadius, pixelsPerUnit, ShapeOutline(kind, rect, cornerRadius, pixelsPerUnit)};
    return e.outline;
}

std::vector<engine::Vec2> ClipHalfPlane(const std::vector<engine::Vec2>& poly, engine::Vec2 n, float limit) {
    std::vector<engine::Vec2> out;
    if (poly.empty()) return out;
    auto side = [&](engine::Vec2 p) { return n.x * p.x + n.y * p.y - limit; };
    for (size_t i = 0; i < poly.size(); ++i) {
        engine::Vec2 a = poly[i];
        engine::Vec2 b = poly[(i + 1) % poly.size()];
        float sa = side(a), sb = side(b);
        if (sa <= 0.0f) out.push_back(a);
        // Both signs must be strict: a corner lying on the cut was already added above and would
        // otherwise appear twice.
        if ((sa < 0.0f && sb > 0.0f) || (sa > 0.0f && sb < 0.0f)) {
            // With a at -3 and b at 1 the crossing lies at t = 0.75. Opposite signs guarantee the
            // divisor is not zero.
            float t = sa / (sa - sb);
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return out;
}

std::vector<engine::Vec2> ApplyFill(const std::vector<engine::Vec2>& outline, const engine::Rect& rect,
                                    engine::FillMethod method, float amount, bool* fanFromCentre) {
    *fanFromCentre = false;
    amount = engine::Clamp01(amount);
    if (method == engine::FillMethod::None || amount >= 1.0f) return outline;
    if (amount <= 0.0f) return {};
    switch (method) {
        // For a rectangle at x = 10 that is 40 wide, an amount of 0.25 keeps everything up to x =
        // 20.
        case engine::FillMethod::Horizontal: return ClipHalfPlane(outline, {1.0f, 0.0f}, rect.x + rect.width * amount);
        case engine::FillMethod::Vertical: return ClipHalfPlane(outline, {0.0f, 1.0f}, rect.y + rect.height * amount);
        case engine::FillMethod::Radial360: {
            const engine::Vec2 c = rect.center();
            const float end = amount * 2.0f * kPi;
            struct Point {
                float angle;
                engine::Vec2 p;
            };
            std::vector<Point> around;
            for (const auto& p : outline) around.push_back({ClockAngle(p - c), p});
            // The outline runs counter-clockwise but the fill goes clockwise, so the points are
            // put in clock order for the fan.
            std::sort(around.begin(), around.end(), [](const Point& a, const Point& b) { return a.angle < b.angle; });
            // A quarter fill of a square gives the centre, the middle of the top side, the top
            // right corner at pi/4 and the middle of the right side. The next corner, at 3pi/4,
            // lies past the end angle of pi/2.
            std::vector<engine::Vec2> out{c, RayExit(outline, c, 0.0f)};
            for (const auto& pt : around)
                if (pt.angle > 1e-5f && pt.angle < end) out.push_back(pt.p);
            out.push_back(RayExit(outline, c, end));
            *fanFromCentre = true;
            return out;
        }
        case engine::FillMethod::None: break;
    }
    return outline;
}

}  // namespace sdl
