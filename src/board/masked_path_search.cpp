#include "board/masked_path_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Set bits lo..hi inclusive (lo <= hi, both in 0..31).
inline u32 Span(int lo, int hi) {
    return static_cast<u32>(((u64{1} << (hi + 1)) - 1) & ~((u64{1} << lo) - 1));
}
// Set bits in a row above pos (pos + 1, pos + 2, ...), counted until the first clear bit.
inline int OnesAbove(u32 mask, int pos) { return std::countr_one(static_cast<u64>(mask) >> (pos + 1)); }
// Set bits below pos (pos - 1, pos - 2, ...), counted until the first clear bit.
inline int OnesBelow(u32 mask, int pos) {
    if (pos <= 0) return 0;
    return std::countl_one(static_cast<u64>(mask) << (64 - pos));
}
// Lowest bit of the run of set bits that holds pos (pos must be set).
inline int RunStart(u32 mask, int pos) { return pos - OnesBelow(mask, pos); }
inline bool Covers(u32 mask, int a, int b) {
    const u32 need = Span(std::min(a, b), std::max(a, b));
    return (mask & need) == need;
}
inline int Bit(u32 mask, int pos) { return static_cast<int>((static_cast<u64>(mask) >> pos) & 1u); }  // pos 0..63

// The best candidate for one bend point: shortest middle segment, then the earliest in the other list.
struct Choice {
    int distance = std::numeric_limits<int>::max();
    int index = std::numeric_limits<int>::max();
    int x = 0, y = 0;
    void Offer(int d, int i, int cx, int cy) {
        if (d < distance || (d == distance && i < index)) {
            distance = d;
            index = i;
            x = cx;
            y = cy;
        }
    }
};

// Where a cell of a tile's rays stands in the tile's list: right, left, up, down, near to far.
inline int IndexInRow(int right, int x, int qx) { return qx > x ? qx - x - 1 : right + (x - 1 - qx); }
inline int IndexInColumn(int right, int left, int up, int y, int qy) {
    return qy > y ? right + left + (qy - y - 1) : right + left + up + (y - 1 - qy);
}

// Stamps that tell, per run of empty cells, which tile of the type group now being examined touched it.
// They persist between calls (the epoch makes old stamps stale), so nothing is cleared per search.
struct RunStamps {
    struct Stamp {
        u32 epoch = 0;
        u32 tile = 0;
    };
    std::array<Stamp, 2 * MaskedPathSearch::kMaxSide * MaskedPathSearch::kMaxSide> runs{};
    u32 epoch = 0;
    u32 NextEpoch() {
        if (++epoch == 0) {
            runs.fill({});
            epoch = 1;
        }
        return epoch;
    }
    // True when another tile of the current group already touched the run.
    bool Touch(int run, u32 tile) {
        Stamp& s = runs[static_cast<size_t>(run)];
        if (s.epoch == epoch) return s.tile != tile;
        s.epoch = epoch;
        s.tile = tile;
        return false;
    }
};

RunStamps& Stamps() {
    static thread_local RunStamps stamps;
    return stamps;
}

constexpr int kMaxGroupedType = 1024;  // types 0..1023 are grouped by counting; others decline

}  // namespace

MaskedPathSearch::MaskedPathSearch(const Grid& cells, int width, int height)
    : cells_(cells), width_(width), height_(height) {}

u32 MaskedPathSearch::Row(int y) {
    if (!Bit(rowsBuilt_, y)) {
        u32 m = 0;
        for (int x = 0; x < width_; ++x)
            if (cells_[static_cast<size_t>(x)][static_cast<size_t>(y)].cellType == -1) m |= u32{1} << x;
        rows_[y] = m;
        rowsBuilt_ |= u32{1} << y;
    }
    return rows_[y];
}

u32 MaskedPathSearch::Column(int x) {
    if (!Bit(columnsBuilt_, x)) {
        const auto& column = cells_[static_cast<size_t>(x)];
        u32 m = 0;
        for (int y = 0; y < height_; ++y)
            if (column[static_cast<size_t>(y)].cellType == -1) m |= u32{1} << y;
        columns_[x] = m;
        columnsBuilt_ |= u32{1} << x;
    }
    return columns_[x];
}

void MaskedPathSearch::BuildAll() {
    std::fill(std::begin(rows_), std::end(rows_), 0u);
    for (int x = 0; x < width_; ++x) {
        const CellData* column = cells_[static_cast<size_t>(x)].data();
        u32 m = 0;
        for (int y = 0; y < height_; ++y) {
            const u32 empty = column[y].cellType == -1 ? 1u : 0u;
            m |= empty << y;
            rows_[y] |= empty << x;
        }
        columns_[x] = m;
    }
    rowsBuilt_ = static_cast<u32>((u64{1} << height_) - 1);
    columnsBuilt_ = static_cast<u32>((u64{1} << width_) - 1);
}

MaskedPathSearch::Rays MaskedPathSearch::RaysOf(int x, int y, u32 row, u32 column) const {
    Rays r;
    r.x = x;
    r.y = y;
    r.right = OnesAbove(row, x);
    r.left = OnesBelow(row, x);
    r.up = OnesAbove(column, y);
    r.down = OnesBelow(column, y);
    if (r.right) r.rowCells |= Span(x + 1, x + r.right);
    if (r.left) r.rowCells |= Span(x - r.left, x - 1);
    if (r.up) r.columnCells |= Span(y + 1, y + r.up);
    if (r.down) r.columnCells |= Span(y - r.down, y - 1);
    return r;
}

std::optional<std::optional<MaskedPathSearch::Path>> MaskedPathSearch::CheckPath(const CellItem& first,
                                                                                const CellItem& second) {
    const int ax = first.posX, ay = first.posY, bx = second.posX, by = second.posY;
    auto inside = [this](int x, int y) { return x >= 0 && y >= 0 && x < width_ && y < height_; };
    if (!inside(ax, ay) || !inside(bx, by)) return std::nullopt;
    const CellData A(first);
    const CellData B(second);
    if (A.cellType != B.cellType) return std::optional<Path>();
    if ((ax == bx && std::abs(ay - by) == 1) || (ay == by && std::abs(ax - bx) == 1)) return std::optional<Path>(Path{A, B});

    const Rays a = RaysOf(ax, ay, Row(ay), Column(ax));
    if (a.size() == 0) return std::optional<Path>();
    const Rays b = RaysOf(bx, by, Row(by), Column(bx));
    if (b.size() == 0) return std::optional<Path>();

    // For each bend point p of the first tile's list, in list order, the best q of the second's list.
    // A q qualifies when p and q lie in one run of empty cells of a row or a column.
    int bestDistance = width_ * height_;  // as the rules start: no middle segment is that long
    int bestPx = 0, bestPy = 0, bestQx = 0, bestQy = 0;
    bool found = false;
    auto consider = [&](int px, int py) {
        Choice c;
        // Masks are built on first use: only p's row and column, and only when some q could lie there.
        const bool rowMatters = (py == by && b.rowCells) || Bit(b.columnCells, py);
        const bool columnMatters = (px == bx && b.columnCells) || Bit(b.rowCells, px);
        const u32 row = rowMatters ? Row(py) : 0;
        const u32 column = columnMatters ? Column(px) : 0;
        if (py == by && b.rowCells) {
            // q in the second tile's row rays, along p's run of this row.
            const int lo = RunStart(row, px);
            const int hi = px + OnesAbove(row, px);
            const u32 m = b.rowCells & Span(lo, hi);
            if (m) {
                const u32 atOrRight = m & ~((u32{1} << px) - 1);
                const u32 atOrLeft = m & Span(0, px);
                if (atOrRight) {
                    const int qx = std::countr_zero(atOrRight);
                    c.Offer(qx - px, IndexInRow(b.right, bx, qx), qx, py);
                }
                if (atOrLeft) {
                    const int qx = 31 - std::countl_zero(atOrLeft);
                    c.Offer(px - qx, IndexInRow(b.right, bx, qx), qx, py);
                }
            }
        }
        if (Bit(b.rowCells, px) && Covers(column, py, by)) {
            // q straight above or below p, in the second tile's row.
            c.Offer(std::abs(py - by), IndexInRow(b.right, bx, px), px, by);
        }
        if (px == bx && b.columnCells) {
            const int lo = RunStart(column, py);
            const int hi = py + OnesAbove(column, py);
            const u32 m = b.columnCells & Span(lo, hi);
            if (m) {
                const u32 atOrAbove = m & ~((u32{1} << py) - 1);
                const u32 atOrBelow = m & Span(0, py);
                if (atOrAbove) {
                    const int qy = std::countr_zero(atOrAbove);
                    c.Offer(qy - py, IndexInColumn(b.right, b.left, b.up, by, qy), px, qy);
                }
                if (atOrBelow) {
                    const int qy = 31 - std::countl_zero(atOrBelow);
                    c.Offer(py - qy, IndexInColumn(b.right, b.left, b.up, by, qy), px, qy);
                }
            }
        }
        if (Bit(b.columnCells, py) && Covers(row, px, bx)) {
            c.Offer(std::abs(px - bx), IndexInColumn(b.right, b.left, b.up, by, py), bx, py);
        }
        if (c.distance < bestDistance) {
            bestDistance = c.distance;
            bestPx = px;
            bestPy = py;
            bestQx = c.x;
            bestQy = c.y;
            found = true;
        }
    };
    for (int x = ax + 1; x <= ax + a.right; ++x) consider(x, ay);
    for (int x = ax - 1; x >= ax - a.left; --x) consider(x, ay);
    for (int y = ay + 1; y <= ay + a.up; ++y) consider(ax, y);
    for (int y = ay - 1; y >= ay - a.down; --y) consider(ax, y);
    if (!found) return std::optional<Path>();
    return std::optional<Path>(Path{cells_[static_cast<size_t>(bestPx)][static_cast<size_t>(bestPy)],
                                    cells_[static_cast<size_t>(bestQx)][static_cast<size_t>(bestQy)]});
}

std::optional<bool> MaskedPathSearch::AnyPairConnects(const std::vector<engine::Ref<CellItem>>& items) {
    BuildAll();
    const size_t count = items.size();
    if (count > static_cast<size_t>(kMaxSide * kMaxSide)) return std::nullopt;

    // Tiles as compact records; a cell holding two tiles or a tile off the grid declines.
    struct Tile {
        std::int16_t x, y;
        std::int32_t type;
    };
    std::array<Tile, kMaxSide * kMaxSide> tiles;
    std::array<std::int32_t, kMaxSide * kMaxSide> typeAt;  // read only where 'occupied' says a tile stands
    std::array<u32, kMaxSide> occupied{};                   // per column, rows holding a tile
    int open = 0;                                           // tiles with at least one empty neighbour
    std::array<std::uint16_t, kMaxSide * kMaxSide> openTiles;
    int maxType = -1;

    int n = 0;
    for (size_t k = 0; k < count; ++k) {
        const CellItem* item = items[k].get();
        if (!item) continue;
        const int x = item->posX, y = item->posY, type = item->cellType;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
        if (Bit(occupied[static_cast<size_t>(x)], y)) return std::nullopt;
        // Neighbours placed earlier: every adjacent pair is seen when its second tile is placed.
        auto same = [&](int nx, int ny) {
            return nx >= 0 && ny >= 0 && nx < width_ && ny < height_ && Bit(occupied[static_cast<size_t>(nx)], ny) &&
                   typeAt[static_cast<size_t>(nx * kMaxSide + ny)] == type;
        };
        if (same(x + 1, y) || same(x - 1, y) || same(x, y + 1) || same(x, y - 1)) return true;
        occupied[static_cast<size_t>(x)] |= u32{1} << y;
        typeAt[static_cast<size_t>(x * kMaxSide + y)] = type;
        tiles[static_cast<size_t>(n)] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), type};
        const u32 row = rows_[y], column = columns_[x];
        const bool hasEmptyNeighbour = Bit(row, x + 1) || (x > 0 && Bit(row, x - 1)) || Bit(column, y + 1) ||
                                       (y > 0 && Bit(column, y - 1));
        if (hasEmptyNeighbour) {
            if (type < 0 || type >= kMaxGroupedType) return std::nullopt;
            maxType = std::max(maxType, type);
            openTiles[static_cast<size_t>(open++)] = static_cast<std::uint16_t>(n);
        }
        ++n;
    }
    if (open < 2) return false;

    // Group the open tiles by type (counting sort), then look for two tiles of a group whose rays reach
    // one run of empty cells: any two cells of a run are joined by a clear segment.
    // Only the counters up to the largest type in play are touched.
    std::array<std::uint16_t, kMaxGroupedType + 1> start;
    std::array<std::uint16_t, kMaxGroupedType + 1> fill;
    std::fill(start.begin(), start.begin() + maxType + 2, std::uint16_t{0});
    for (int k = 0; k < open; ++k) ++start[static_cast<size_t>(tiles[openTiles[static_cast<size_t>(k)]].type + 1)];
    for (int t = 1; t <= maxType + 1; ++t) start[static_cast<size_t>(t)] += start[static_cast<size_t>(t - 1)];
    std::copy(start.begin(), start.begin() + maxType + 1, fill.begin());
    std::array<std::uint16_t, kMaxSide * kMaxSide> grouped;
    for (int k = 0; k < open; ++k) {
        const std::uint16_t t = openTiles[static_cast<size_t>(k)];
        grouped[fill[static_cast<size_t>(tiles[t].type)]++] = t;
    }

    RunStamps& stamps = Stamps();
    constexpr int kColumnRuns = 0;                      // vertical run ids: x * 32 + first row
    constexpr int kRowRuns = kMaxSide * kMaxSide;       // horizontal run ids: offset + y * 32 + first column
    for (int t = 0; t <= maxType; ++t) {
        const int first = start[static_cast<size_t>(t)];
        const int last = start[static_cast<size_t>(t + 1)];
        if (last - first < 2) continue;
        stamps.NextEpoch();
        for (int g = first; g < last; ++g) {
            const u32 id = grouped[static_cast<size_t>(g)];
            const Tile& tile = tiles[id];
            const int x = tile.x, y = tile.y;
            const u32 row = rows_[y], column = columns_[x];
            const Rays r = RaysOf(x, y, row, column);
            // Runs of the tile's own row and column that its rays lie in.
            if (r.right && stamps.Touch(kRowRuns + y * kMaxSide + RunStart(row, x + 1), id)) return true;
            if (r.left && stamps.Touch(kRowRuns + y * kMaxSide + RunStart(row, x - 1), id)) return true;
            if (r.up && stamps.Touch(kColumnRuns + x * kMaxSide + RunStart(column, y + 1), id)) return true;
            if (r.down && stamps.Touch(kColumnRuns + x * kMaxSide + RunStart(column, y - 1), id)) return true;
            // Runs across the rays: the column run through each row-ray cell, the row run through each
            // column-ray cell.
            for (u32 cellsLeft = r.rowCells; cellsLeft; cellsLeft &= cellsLeft - 1) {
                const int cx = std::countr_zero(cellsLeft);
                if (stamps.Touch(kColumnRuns + cx * kMaxSide + RunStart(columns_[cx], y), id)) return true;
            }
            for (u32 cellsLeft = r.columnCells; cellsLeft; cellsLeft &= cellsLeft - 1) {
                const int cy = std::countr_zero(cellsLeft);
                if (stamps.Touch(kRowRuns + cy * kMaxSide + RunStart(rows_[cy], x), id)) return true;
            }
        }
    }
    return false;
}
