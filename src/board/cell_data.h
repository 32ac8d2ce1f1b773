// One logical cell of the board, also used as a point of a connection line.
#pragma once

#include <cstdint>

#include "engine/math.h"

class CellItem;

struct CellData {
    std::int32_t posX = 0;
    std::int32_t posY = 0;
    std::int32_t cellType = -1;  // tile type in the cell, or -1 for an empty cell
    engine::Vec3 posWord;        // centre of the cell in the board's local space (z = 0)

    CellData() = default;
    CellData(std::int32_t x, std::int32_t y, std::int32_t type, engine::Vec3 word)
        : posX(x), posY(y), cellType(type), posWord(word) {}
    // A snapshot of a tile: its cell, its type and where it stands on screen now (mid-glide, maybe).
    explicit CellData(const CellItem& item);

    friend bool operator==(const CellData& a, const CellData& b) = default;
};
