// Arranges the direct children of its object in a grid of equal cells, row by row from the top left,
// centred on the object: the layout of the level tiles on one page of the level grid.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class TileGrid : public engine::Component {
public:
    int columns = 3;
    int rows = 4;
    engine::Vec2 cell{300, 300};  // distance between neighbouring tiles' centres

    void Arrange();

protected:
    void Start() override { Arrange(); }
    void Update() override { Arrange(); }
};
