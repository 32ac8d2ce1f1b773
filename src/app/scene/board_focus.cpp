#include "app/scene/board_focus.h"

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/widgets/focus_grid.h"

namespace scene {

// The model counts a frame of empty cells around the tiles; a player counts the tiles' rows and columns
// from 1 at the top left, so the frame is left out and the rows are turned (the model's row 1 is the
// bottom one).
void AddBoardFocus(engine::GameObject* tilesParent, GameController* board) {
    auto* grid = tilesParent->AddComponent<engine::FocusGrid>();
    engine::Ref<GameController> model(board);
    grid->describe = [model](const engine::GameObject& piece, engine::GridCellInfo& out) {
        const auto* cell = piece.GetComponent<CellItem>();
        if (!cell || !model) return false;
        out.row = (model->height - 2) - cell->posY;
        out.column = cell->posX - 1;
        const auto& sprites = model->sprites;
        const bool known = cell->cellType >= 0 && static_cast<size_t>(cell->cellType) < sprites.size() &&
                           sprites[static_cast<size_t>(cell->cellType)];
        out.name = known ? sprites[static_cast<size_t>(cell->cellType)]->name : "";
        if (out.name.empty()) out.name = "Tile";
        return true;
    };
    grid->size = [model](int& rows, int& columns) {
        rows = model ? model->height - 2 : 0;
        columns = model ? model->width - 2 : 0;
    };
}

}  // namespace scene
