// Keeps a dealt board inside its area when the area shrinks under it: a desktop window made shorter, or
// a phone turned, mid-level. Tiles are sized for the area as it was when the board was dealt; while it is
// smaller than that now, the grid (tiles, line, bursts and floating scores together) is scaled down to
// fit, and back up to its own size when there is room again. The next board is dealt to the new area.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

class GameController;

namespace scene {

class BoardFit : public engine::Component {
public:
    engine::Ref<GameController> board;

    // The scale at which a board whose tiles span `tiles` fits inside `area` (never above 1).
    static float FitScale(engine::Vec2 tiles, engine::Vec2 area);

protected:
    void Update() override;
};

}  // namespace scene
