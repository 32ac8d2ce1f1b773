/*
 * Copies a tile's state into plain data, with a zero position when it has no game object.
 */
#include "board/cell_data.h"

#include "board/cell_item.h"
#include "engine/game_object.h"

CellData::CellData(const CellItem& item)
    : posX(item.posX),
      posY(item.posY),
      cellType(item.cellType),
      posWord(item.gameObject() ? item.gameObject()->transform.localPosition : engine::Vec3()) {}
