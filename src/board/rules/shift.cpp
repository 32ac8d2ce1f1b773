/*
 * Works out which tiles step which way once a pair has gone, leaving the caller's board untouched.
 * Steps name tiles by list index, so they hold while the list keeps its length and order.
 * ApplyStep changes a position alone; the map's cells follow when RebuildMap runs after the steps.
 */
#include "board/rules/shift.h"

#include <algorithm>

namespace rules {

namespace {

// Width 8 gives 3.5, so columns 4 to 7 are the right half; width 7 gives 3, and column 3 itself
// counts as right.
float MiddleLine(const Board& board) { return static_cast<float>(board.width - 1) * 0.5f; }
bool InRightHalf(const Board& board, int column) { return static_cast<float>(column) >= MiddleLine(board); }

// The tiles beyond a removed one, in list order, for the four straight modes.
void AddTilesBeyond(const Board& board, MoveMode mode, const Tile& removed, Move move, std::vector<Step>& steps) {
    const int c = removed.posX;
    const int r = removed.posY;
    for (std::size_t i = 0; i < board.tiles.size(); ++i) {
        const Tile& tile = board.tiles[i];
        if (tile.gone) continue;
        bool moves = false;
        // Rows count upwards, so Up lifts the tiles with a smaller posY.
        switch (mode) {
            case MoveMode::Left: moves = tile.posY == r && tile.posX > c; break;
            case MoveMode::Right: moves = tile.posY == r && tile.posX < c; break;
            case MoveMode::Up: moves = tile.posX == c && tile.posY < r; break;
            case MoveMode::Dow: moves = tile.posX == c && tile.posY > r; break;
            default: break;
        }
        if (moves) steps.push_back({i, move});
    }
}

// One pass of OutToIn or InToOut for one removed tile, reading (and moving) the positions in work.
void SidePass(Board& work, bool inward, const Tile& removed, std::vector<Step>& steps) {
    const int c = removed.posX;
    const int r = removed.posY;
    const float mid = MiddleLine(work);
    const bool right = InRightHalf(work, c);
    const Move move = inward ? (right ? Move::Left : Move::Right) : (right ? Move::Right : Move::Left);
    // The tiles are chosen before any of them moves, so a step taken below cannot change who else
    // belongs to this pass.
    std::vector<std::size_t> list;
    for (std::size_t i = 0; i < work.tiles.size(); ++i) {
        const Tile& tile = work.tiles[i];
        if (tile.gone || tile.posY != r) continue;
        bool moves = false;
        if (inward) {
            moves = right ? tile.posX > c : tile.posX < c;
        } else {
            // With width 8 and column 6 removed, the tiles at 4 and 5 step right into 5 and 6; the
            // left half stays.
            const float x = static_cast<float>(tile.posX);
            moves = right ? (x >= mid && tile.posX < c) : (tile.posX > c && x < mid);
        }
        if (moves) list.push_back(i);
    }
    for (std::size_t i : list) {
        steps.push_back({i, move});
        ApplyStep(work, steps.back());
    }
}

}  // namespace

std::vector<Step> RowSteps(const Board& board, bool inward, const Tile& removed) {
    std::vector<Step> steps;
    // SidePass moves tiles as it goes, so it gets a copy.
    Board work = board;
    SidePass(work, inward, removed, steps);
    return steps;
}

std::vector<Step> ShiftSteps(const Board& board, MoveMode mode, const Tile& first, const Tile& second) {
    std::vector<Step> steps;
    switch (mode) {
        case MoveMode::Idle: break;
        case MoveMode::Left:
        case MoveMode::Right:
        case MoveMode::Up:
        case MoveMode::Dow: {
            const bool horizontal = mode == MoveMode::Left || mode == MoveMode::Right;
            // The lower column or row goes first, which settles the order of the returned steps;
            // on a tie first stays first.
            const bool secondFirst = horizontal ? second.posX < first.posX : second.posY < first.posY;
            const Tile& a = secondFirst ? second : first;
            const Tile& b = secondFirst ? first : second;
            Move move = Move::Left;
            switch (mode) {
                case MoveMode::Left: move = Move::Left; break;
                case MoveMode::Right: move = Move::Right; break;
                case MoveMode::Up: move = Move::Up; break;
                default: move = Move::Dow; break;
            }
            // Both lists are taken before any tile moves.
            AddTilesBeyond(board, mode, a, move, steps);
            // A tile beyond both removed ones is in both lists and steps twice: for Left with
            // columns 2 and 5 removed from one row, the tile at 6 ends at 4, the one at 3 at 2.
            AddTilesBeyond(board, mode, b, move, steps);
            break;
        }
        case MoveMode::OutToIn:
        case MoveMode::InToOut: {
            const bool inward = mode == MoveMode::OutToIn;
            const bool firstRight = InRightHalf(board, first.posX);
            const bool sameHalf = firstRight == InRightHalf(board, second.posX);
            // OutToIn takes the outer removed tile first, InToOut the inner one.
            const bool secondOuter = firstRight ? second.posX > first.posX : second.posX < first.posX;
            const bool secondInner = firstRight ? second.posX < first.posX : second.posX > first.posX;
            // With width 8 and columns 5 and 6 removed from one row, inward, taking 6 first brings
            // the tile at 7 to 6, and the pass for 5 brings it to 5. Taking 5 first would leave it
            // at 6, no longer beyond column 6.
            const bool secondFirst = sameHalf && (inward ? secondOuter : secondInner);
            Board work = board;
            SidePass(work, inward, secondFirst ? second : first, steps);
            SidePass(work, inward, secondFirst ? first : second, steps);
            break;
        }
    }
    return steps;
}

void ApplyStep(Board& board, const Step& step) {
    Tile& tile = board.tiles[step.tile];
    switch (step.move) {
        case Move::Up: ++tile.posY; break;
        case Move::Dow: --tile.posY; break;
        case Move::Right: ++tile.posX; break;
        case Move::Left: --tile.posX; break;
    }
}

void RebuildMap(Board& board) {
    // Clearing first drops the types of cells the tiles have left, since the loop writes only
    // where a tile stands now.
    std::fill(board.cellTypes.begin(), board.cellTypes.end(), -1);
    // The first tile of the list that stands on a cell names its type, so write the list back to front.
    for (auto it = board.tiles.rbegin(); it != board.tiles.rend(); ++it)
        if (!it->gone && board.OnMap(it->posX, it->posY)) board.SetType(it->posX, it->posY, it->cellType);
}

}  // namespace rules
