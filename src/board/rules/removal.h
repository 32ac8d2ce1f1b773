// A removed pair leaves the tile list at once, the other tiles keeping their order; on the plain view
// their cells read empty too (the game empties the map's cells itself, before its effects).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "board/rules/board.h"

namespace rules {

// first and second are places in the list; a place past its end names no tile (nothing leaves for it).
// The list may be the view's tiles or the game's own list of tile handles.
template <class T>
void RemovePair(std::vector<T>& list, std::size_t first, std::size_t second) {
    const std::size_t lo = std::min(first, second);
    const std::size_t hi = std::max(first, second);
    if (hi < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(hi));
    if (lo < hi && lo < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(lo));
}

void RemovePair(Board& board, std::size_t first, std::size_t second);

}  // namespace rules
