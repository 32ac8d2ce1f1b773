// A line through points given in the parent's local space (the connection line between two tiles).
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/widgets/graphic.h"

namespace engine {

class Polyline : public Graphic {
public:
    Polyline() { raycastTarget = false; }
    std::vector<Vec2> points;
    float lineWidth = 12.0f;
};

}  // namespace engine
