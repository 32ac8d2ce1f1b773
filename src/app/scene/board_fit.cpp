// Scaling a dealt board down to the area it has now.
#include "app/scene/board_fit.h"

#include <algorithm>

#include "board/game_controller.h"

namespace scene {

float BoardFit::FitScale(engine::Vec2 tiles, engine::Vec2 area) {
    float scale = 1.0f;
    if (tiles.x > 0.0f) scale = std::min(scale, area.x / tiles.x);
    if (tiles.y > 0.0f) scale = std::min(scale, area.y / tiles.y);
    return std::max(scale, 0.0f);
}

void BoardFit::Update() {
    GameController* controller = board.get();
    if (!controller) return;
    engine::GameObject* grid = controller->gridParent.get();
    const engine::GameObject* area = controller->rectGrid.get();
    if (!grid || !area) return;
    engine::Vec2 tiles{0.0f, 0.0f};
    if (controller->width > 2 && controller->height > 2) {
        // From the first inner cell's outer corner to the last one's, as the board places them.
        const engine::Vec2 first = controller->GetPos(1, 1);
        const engine::Vec2 last = controller->GetPos(controller->width - 2, controller->height - 2);
        tiles = {last.x - first.x + controller->cellWidth, last.y - first.y + controller->cellHeight};
    }
    const float scale = FitScale(tiles, area->transform.sizeDelta);
    if (grid->transform.localScale.x != scale) grid->transform.localScale = {scale, scale, 1.0f};
}

}  // namespace scene
