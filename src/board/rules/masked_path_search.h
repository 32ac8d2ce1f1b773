// The connection search over bit masks: one mask of empty cells per row and per column, so that a ray,
// a clear segment or a run of empty cells is a few bit operations instead of a walk over cells.
// It answers exactly as the plain search (the same line is chosen) and declines (gives no answer) where
// it does not apply, so the caller falls back to the plain form.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "board/rules/board.h"
#include "board/rules/connection.h"

namespace rules {

class MaskedPathSearch {
public:
    static constexpr int kMaxSide = 32;  // one 32-bit mask per row and per column
    static bool Fits(int width, int height) {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
    }
    // Whether the board's map is its size and within the masks' reach.
    static bool Fits(const Board& board) { return board.MapIsBoardSized() && Fits(board.width, board.height); }

    // The board must fit (see Fits); it is read, never copied, so it must outlive the search.
    explicit MaskedPathSearch(const Board& board);

    // What the search can say of two tiles: joined (by link), not joined, or nothing, when a tile stands
    // outside the grid (the plain search then answers).
    struct PathAnswer {
        enum class Kind : int { Connected = 0, NotConnected = 1, CannotTell = 2 };
        Kind kind = Kind::CannotTell;
        Link link;  // set when kind is Connected

        static PathAnswer Joined(Link l) { return {Kind::Connected, l}; }
        static PathAnswer NotJoined() { return {Kind::NotConnected, {}}; }
        static PathAnswer Unknown() { return {Kind::CannotTell, {}}; }
    };
    PathAnswer CheckPath(const Tile& first, const Tile& second);
    // Whether some pair of the board's tiles connects; no answer when tiles share a cell, stand outside
    // the grid or carry types beyond the range the grouping handles.
    std::optional<bool> AnyPairConnects();

private:
    struct Rays {
        int x = 0, y = 0;
        int right = 0, left = 0, up = 0, down = 0;  // empty cells seen in each direction
        std::uint32_t rowCells = 0;                 // columns of the horizontal rays (in row y)
        std::uint32_t columnCells = 0;              // rows of the vertical rays (in column x)
        int size() const { return right + left + up + down; }
    };

    void BuildAll();
    bool Empty(int x, int y) const { return board_.TypeAt(x, y) == -1; }
    bool HasEmptyNeighbour(int x, int y) const;
    std::uint32_t Row(int y);
    std::uint32_t Column(int x);
    Rays RaysOf(int x, int y, std::uint32_t row, std::uint32_t column) const;
    Rays WalkedRays(int x, int y) const;

    const Board& board_;
    int width_;
    int height_;
    // Read only where the built bits say so, so a search (made for every question) clears nothing.
    std::uint32_t rows_[kMaxSide];
    std::uint32_t columns_[kMaxSide];
    std::uint32_t rowsBuilt_ = 0;  // bit y: rows_[y] is up to date
    std::uint32_t columnsBuilt_ = 0;
};

}  // namespace rules
