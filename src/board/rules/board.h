// A plain picture of one board for the rules to read: its size, the occupancy map and the live tiles.
// The game's own fields stay the state; a component builds this view when it asks a rule something and
// writes back what the rule gives, so nothing here is kept between two questions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace rules {

// A cell of the board as (column, row); row 0 is the bottom border row.
struct Cell {
    std::int32_t posX = 0;
    std::int32_t posY = 0;
    friend bool operator==(const Cell& a, const Cell& b) = default;
};

// One tile as the list holds it. A tile whose object has gone keeps its place in the list (a shuffle's
// draws count every place) but takes part in nothing.
struct Tile {
    std::int32_t posX = 0;
    std::int32_t posY = 0;
    std::int32_t cellType = 0;
    bool gone = false;
    friend bool operator==(const Tile& a, const Tile& b) = default;
};

struct Board {
    int width = 0;   // columns, border included
    int height = 0;  // rows, border included
    // The occupancy map, column by column: cellTypes[x * mapRows + y] is the type on cell (x, y), -1 for
    // an empty cell. Its size is its own: the map may lag behind the tiles, and a hand-made map may
    // differ from width x height (a cell off the map reads as occupied).
    int mapColumns = 0;
    int mapRows = 0;
    std::vector<std::int32_t> cellTypes;
    std::vector<Tile> tiles;  // in reading order: top row first, left to right

    // An empty map of mapColumns x mapRows equal to width x height.
    static Board Empty(int width, int height);

    bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < mapColumns && y < mapRows; }
    std::int32_t TypeAt(int x, int y) const {
        return cellTypes[static_cast<std::size_t>(x) * static_cast<std::size_t>(mapRows) + static_cast<std::size_t>(y)];
    }
    void SetType(int x, int y, std::int32_t type) {
        cellTypes[static_cast<std::size_t>(x) * static_cast<std::size_t>(mapRows) + static_cast<std::size_t>(y)] = type;
    }
    bool IsEmpty(int x, int y) const { return OnMap(x, y) && TypeAt(x, y) == -1; }
    // Whether the map covers exactly width x height.
    bool MapIsBoardSized() const { return mapColumns == width && mapRows == height && width > 0 && height > 0; }
};

// A draw of chance: a whole number from lo (included) to hi (excluded). The game passes its engine-wide
// generator; tests and tools pass their own.
using Draw = std::function<int(int lo, int hi)>;

}  // namespace rules
