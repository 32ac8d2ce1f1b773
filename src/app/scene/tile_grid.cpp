/*
 * Gives each child a cell by its order among the children, skipping those about to be destroyed,
 * so later tiles close the gap at once.
 */
#include "app/scene/tile_grid.h"

#include "engine/game_object.h"

void TileGrid::Arrange() {
    if (columns < 1) return;
    int index = 0;
    for (engine::GameObject* child : gameObject()->children()) {
        if (child->destroyRequested()) continue;
        const int column = index % columns;
        const int row = index / columns;
        // With 3 columns of 300, x is -300, 0 or 300; with 4 rows, y runs from 450 down to -450.
        child->transform.localPosition.x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) *
                                           cell.x;
        child->transform.localPosition.y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cell.y;
        ++index;
    }
}
