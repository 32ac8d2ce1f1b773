// The bit-mask connection search and dead-board test; results match the plain search exactly.
#include "board/rules/masked_path_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

namespace rules {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Set bits lo..hi inclusive (lo <= hi, both in 0..31).
inline u32 Span(int lo, int hi) { return static_cast<u32>(((u64{1} << (hi + 1)) - 1) & ~((u64{1} << lo) - 1)); }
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

// Which tile first reached each (run of empty cells, tile type) during the current search: a small
// open-addressing table whose entries from earlier searches read as empty (the epoch tells them apart),
// so nothing is cleared per search.
struct RunStamps {
    static constexpr u32 kSlots = 4096;
    static constexpr u32 kMaxFill = kSlots / 2;  // beyond this a search declines rather than crowd the table
    struct Slot {
        u64 key = 0;
        u32 epoch = 0;
        u32 tile = 0;
    };
    std::array<Slot, kSlots> slots{};
    u32 epoch = 0;
    u32 fill = 0;
    void Begin() {
        fill = 0;
        if (++epoch == 0) {
            slots.fill({});
            runEpoch.fill(0);
            epoch = 1;
        }
    }
    enum class Result { First, SameTile, OtherTile, Full };
    Result Touch(u32 run, std::int32_t type, u32 tile) {
        // The game's tile types are small numbers: those go to a table indexed by run and type, a
        // handful of bit operations and no probing. Any other type takes the hashed table.
        if (type >= 0 && type < kDirectTypes && run < kRuns) {
            if (runEpoch[run] != epoch) {
                runEpoch[run] = epoch;
                runTypes[run] = 0;
            }
            const u64 bit = u64{1} << type;
            std::uint16_t& first = tileOf[run * kDirectTypes + static_cast<u32>(type)];
            if (runTypes[run] & bit) return first == tile ? Result::SameTile : Result::OtherTile;
            runTypes[run] |= bit;
            first = static_cast<std::uint16_t>(tile);
            return Result::First;
        }
        return TouchHashed(run, type, tile);
    }
    static constexpr u32 kRuns = 2 * MaskedPathSearch::kMaxSide * MaskedPathSearch::kMaxSide;
    static constexpr int kDirectTypes = 64;
    std::array<u32, kRuns> runEpoch{};
    std::array<u64, kRuns> runTypes{};
    std::array<std::uint16_t, kRuns * kDirectTypes> tileOf{};  // read only where runTypes has the bit

    Result TouchHashed(u32 run, std::int32_t type, u32 tile) {
        const u64 key = (static_cast<u64>(run) << 32) | static_cast<u32>(type);
        u32 h = static_cast<u32>((key * 0x9E3779B97F4A7C15ull) >> 52) & (kSlots - 1);
        for (;;) {
            Slot& s = slots[h];
            if (s.epoch != epoch) {
                if (++fill > kMaxFill) return Result::Full;
                s = {key, epoch, tile};
                return Result::First;
            }
            if (s.key == key) return s.tile == tile ? Result::SameTile : Result::OtherTile;
            h = (h + 1) & (kSlots - 1);
        }
    }
};

RunStamps& Stamps() {
    static thread_local RunStamps stamps;
    return stamps;
}

// Whether two tiles of one type are joined, as the plain search would say, with its rays kept on the
// stack: no list is made and no mask built, so a pair or two cost less than building one mask.
bool JoinedOnTheSpot(const Board& board, const Tile& a, const Tile& b) {
    if (a.gone || b.gone || a.cellType != b.cellType) return false;
    if ((a.posX == b.posX && std::abs(a.posY - b.posY) == 1) || (a.posY == b.posY && std::abs(a.posX - b.posX) == 1))
        return true;
    struct RayCells {
        std::array<std::int32_t, 4 * MaskedPathSearch::kMaxSide> x, y;
        int count = 0;
    };
    auto raysOf = [&board](const Tile& t, RayCells& out) {
        auto walk = [&](int dx, int dy) {
            for (int cx = t.posX + dx, cy = t.posY + dy; board.IsEmpty(cx, cy); cx += dx, cy += dy) {
                out.x[static_cast<size_t>(out.count)] = cx;
                out.y[static_cast<size_t>(out.count)] = cy;
                ++out.count;
            }
        };
        walk(1, 0);
        walk(-1, 0);
        walk(0, 1);
        walk(0, -1);
    };
    RayCells ra, rb;
    raysOf(a, ra);
    if (ra.count == 0) return false;
    raysOf(b, rb);
    for (int i = 0; i < ra.count; ++i)
        for (int j = 0; j < rb.count; ++j) {
            const int px = ra.x[static_cast<size_t>(i)], py = ra.y[static_cast<size_t>(i)];
            const int qx = rb.x[static_cast<size_t>(j)], qy = rb.y[static_cast<size_t>(j)];
            bool clear = true;
            if (px == qx) {
                for (int r = std::min(py, qy); r <= std::max(py, qy) && clear; ++r) clear = board.IsEmpty(px, r);
            } else if (py == qy) {
                for (int c = std::min(px, qx); c <= std::max(px, qx) && clear; ++c) clear = board.IsEmpty(c, py);
            } else {
                clear = false;
            }
            if (clear) return true;
        }
    return false;
}

}  // namespace

MaskedPathSearch::MaskedPathSearch(const Board& board) : board_(board), width_(board.width), height_(board.height) {}

u32 MaskedPathSearch::Row(int y) {
    if (!Bit(rowsBuilt_, y)) {
        u32 m = 0;
        for (int x = 0; x < width_; ++x)
            if (Empty(x, y)) m |= u32{1} << x;
        rows_[y] = m;
        rowsBuilt_ |= u32{1} << y;
    }
    return rows_[y];
}

void MaskedPathSearch::BuildAll() {
    // One pass down every column sets both masks, so the whole grid is read once (a row built alone
    // reads one cell of every column).
    for (int y = 0; y < height_; ++y) rows_[y] = 0;
    const std::int32_t* cell = board_.cellTypes.data();  // column by column, as the loops walk it
    for (int x = 0; x < width_; ++x) {
        u32 m = 0;
        for (int y = 0; y < height_; ++y, ++cell)
            if (*cell == -1) {
                m |= u32{1} << y;
                rows_[y] |= u32{1} << x;
            }
        columns_[x] = m;
    }
    rowsBuilt_ = columnsBuilt_ = static_cast<u32>((u64{1} << kMaxSide) - 1);
}

bool MaskedPathSearch::HasEmptyNeighbour(int x, int y) const {
    auto empty = [this](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < width_ && cy < height_ && Empty(cx, cy); };
    return empty(x + 1, y) || empty(x - 1, y) || empty(x, y + 1) || empty(x, y - 1);
}

u32 MaskedPathSearch::Column(int x) {
    if (!Bit(columnsBuilt_, x)) {
        u32 m = 0;
        for (int y = 0; y < height_; ++y)
            if (Empty(x, y)) m |= u32{1} << y;
        columns_[x] = m;
        columnsBuilt_ |= u32{1} << x;
    }
    return columns_[x];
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

MaskedPathSearch::Rays MaskedPathSearch::WalkedRays(int x, int y) const {
    // The same rays as RaysOf reads from the masks, counted cell by cell: a tile on a crowded board sees
    // a cell or two, fewer than building its row's and column's masks would read.
    Rays r;
    r.x = x;
    r.y = y;
    while (x + r.right + 1 < width_ && Empty(x + r.right + 1, y)) ++r.right;
    while (x - r.left - 1 >= 0 && Empty(x - r.left - 1, y)) ++r.left;
    while (y + r.up + 1 < height_ && Empty(x, y + r.up + 1)) ++r.up;
    while (y - r.down - 1 >= 0 && Empty(x, y - r.down - 1)) ++r.down;
    if (r.right) r.rowCells |= Span(x + 1, x + r.right);
    if (r.left) r.rowCells |= Span(x - r.left, x - 1);
    if (r.up) r.columnCells |= Span(y + 1, y + r.up);
    if (r.down) r.columnCells |= Span(y - r.down, y - 1);
    return r;
}

MaskedPathSearch::PathAnswer MaskedPathSearch::CheckPath(const Tile& first, const Tile& second) {
    const int ax = first.posX, ay = first.posY, bx = second.posX, by = second.posY;
    auto inside = [this](int x, int y) { return x >= 0 && y >= 0 && x < width_ && y < height_; };
    if (!inside(ax, ay) || !inside(bx, by)) return PathAnswer::Unknown();
    if (first.cellType != second.cellType) return PathAnswer::NotJoined();
    if ((ax == bx && std::abs(ay - by) == 1) || (ay == by && std::abs(ax - bx) == 1))
        return PathAnswer::Joined(Link{true, {ax, ay}, {bx, by}});

    // A tile walled in on all four sides has no rays: only a neighbour could pair with it. Four reads
    // settle it before any mask is built (on a full board that is nearly every pair).
    if (!HasEmptyNeighbour(ax, ay) || !HasEmptyNeighbour(bx, by)) return PathAnswer::NotJoined();
    const Rays a = WalkedRays(ax, ay);
    if (a.size() == 0) return PathAnswer::NotJoined();
    const Rays b = WalkedRays(bx, by);
    if (b.size() == 0) return PathAnswer::NotJoined();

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
    if (!found) return PathAnswer::NotJoined();
    return PathAnswer::Joined(Link{false, {bestPx, bestPy}, {bestQx, bestQy}});
}

std::optional<bool> MaskedPathSearch::AnyPairConnects() {
    const std::vector<Tile>& items = board_.tiles;
    // Two passes over the tiles in list order. Two tiles of one type connect when they are neighbours,
    // or when their rays reach one run of empty cells (any two cells of a run are joined by a clear
    // segment). The first pass copies the tiles out and looks for neighbours only, reading no cell of
    // the grid, so a board with neighbours to take (a full one, most often) answers at once. The second
    // looks for shared runs. A true answer comes from a real pair and stands at once; a false one needs
    // every tile seen, on distinct cells inside the grid, or the search declines.
    // Before either, the first pairs in list order as the plain search meets them, for no more visits
    // than there are tiles and at most a few of one type: where the plain answer comes that early (on a
    // full board, the first tile and a partner on the rim, over the border), it comes as early here.
    {
        const size_t count = items.size();
        size_t visits = 0;
        int checks = 0;
        constexpr int kMaxChecks = 3;
        for (size_t i = 0; i + 1 < count && visits < count && checks < kMaxChecks; ++i) {
            if (items[i].gone) continue;
            for (size_t j = i + 1; j < count && visits < count && checks < kMaxChecks; ++j, ++visits) {
                if (items[j].gone || items[j].cellType != items[i].cellType) continue;
                ++checks;
                if (JoinedOnTheSpot(board_, items[i], items[j])) return true;
            }
        }
    }

    struct Seen {
        std::int32_t x, y, type;
    };
    constexpr size_t kMaxSeen = kMaxSide * kMaxSide;
    if (items.size() > kMaxSeen) return std::nullopt;  // more tiles than cells: some share one
    std::array<Seen, kMaxSeen> seen;
    size_t seenCount = 0;
    {
        std::array<u32, kMaxSide> occupied{};                  // per column, rows holding a tile seen so far
        std::array<std::int32_t, kMaxSide * kMaxSide> typeAt;  // read only where 'occupied' says a tile stands
        const std::int32_t* types = typeAt.data();
        for (const Tile& tile : items) {
            const Tile* item = &tile;
            if (item->gone) continue;
            const int x = item->posX, y = item->posY;
            const std::int32_t type = item->cellType;
            if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
            const u32 here = occupied[static_cast<size_t>(x)];
            if (Bit(here, y)) return std::nullopt;  // two tiles on one cell
            // Neighbours seen earlier: every adjacent pair is found when its second tile comes.
            if ((Bit(here, y + 1) && types[x * kMaxSide + y + 1] == type) ||
                (y > 0 && Bit(here, y - 1) && types[x * kMaxSide + y - 1] == type) ||
                (x + 1 < width_ && Bit(occupied[static_cast<size_t>(x + 1)], y) &&
                 types[(x + 1) * kMaxSide + y] == type) ||
                (x > 0 && Bit(occupied[static_cast<size_t>(x - 1)], y) && types[(x - 1) * kMaxSide + y] == type))
                return true;
            occupied[static_cast<size_t>(x)] = here | (u32{1} << y);
            typeAt[static_cast<size_t>(x * kMaxSide + y)] = type;
            seen[seenCount++] = {x, y, type};
        }
    }

    RunStamps& stamps = Stamps();
    stamps.Begin();
    if (seenCount * 4 >= static_cast<size_t>(width_ * height_)) BuildAll();  // most masks will be read
    constexpr u32 kColumnRuns = 0;                                           // vertical run ids: x * 32 + first row
    constexpr u32 kRowRuns = kMaxSide * kMaxSide;  // horizontal run ids: offset + y * 32 + first column
    for (size_t s = 0; s < seenCount; ++s) {
        const int x = seen[s].x, y = seen[s].y;
        const std::int32_t type = seen[s].type;
        const u32 column = Column(x), row = Row(y);
        const u32 tile = static_cast<u32>(s);

        // A tile without an empty neighbour has no rays: only a neighbour can pair with it.
        const bool open = Bit(row, x + 1) || (x > 0 && Bit(row, x - 1)) || Bit(column, y + 1) ||
                          (y > 0 && Bit(column, y - 1));
        if (!open) continue;
        const Rays r = RaysOf(x, y, row, column);
        bool full = false;
        auto touch = [&](u32 run) {
            const RunStamps::Result result = stamps.Touch(run, type, tile);
            if (result == RunStamps::Result::Full) full = true;
            return result == RunStamps::Result::OtherTile;
        };
        const u32 rowBase = kRowRuns + static_cast<u32>(y * kMaxSide);
        const u32 columnBase = kColumnRuns + static_cast<u32>(x * kMaxSide);
        // The runs that hold the rays themselves, in the tile's own row and column.
        if (r.right && touch(rowBase + static_cast<u32>(RunStart(row, x + 1)))) return true;
        if (r.left && touch(rowBase + static_cast<u32>(RunStart(row, x - 1)))) return true;
        if (r.up && touch(columnBase + static_cast<u32>(RunStart(column, y + 1)))) return true;
        if (r.down && touch(columnBase + static_cast<u32>(RunStart(column, y - 1)))) return true;
        // The runs across the rays: the column run through each row-ray cell, the row run through each
        // column-ray cell.
        for (u32 cells = r.rowCells; cells; cells &= cells - 1) {
            const int cx = std::countr_zero(cells);
            if (touch(kColumnRuns + static_cast<u32>(cx * kMaxSide + RunStart(Column(cx), y)))) return true;
        }
        for (u32 cells = r.columnCells; cells; cells &= cells - 1) {
            const int cy = std::countr_zero(cells);
            if (touch(kRowRuns + static_cast<u32>(cy * kMaxSide + RunStart(Row(cy), x)))) return true;
        }
        if (full) return std::nullopt;
    }
    return false;
}

}  // namespace rules
