// Boards for the rules' tests, built as plain values: from text rows, or at random.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "board/rules/board.h"

namespace rules_testing {

// Tiles in reading order (top row first, left to right), as the game keeps its list.
inline void SortTiles(rules::Board& board) {
    std::vector<rules::Tile> sorted;
    for (int r = board.height - 1; r >= 0; --r)
        for (int c = 0; c < board.width; ++c)
            for (const rules::Tile& t : board.tiles)
                if (!t.gone && t.posX == c && t.posY == r) sorted.push_back(t);
    board.tiles = sorted;
}

// A type from its letter: 0-9, then a-z for 10-35, then A-Z for 36-61.
inline int TypeOf(char ch) {
    if (ch <= '9') return ch - '0';
    if (ch >= 'a') return 10 + (ch - 'a');
    return 36 + (ch - 'A');
}
inline char LetterOf(int type) {
    if (type < 10) return static_cast<char>('0' + type);
    if (type < 36) return static_cast<char>('a' + type - 10);
    return static_cast<char>('A' + type - 36);
}

// A board from rows given top row first, with the empty border ring added around them: a letter as
// TypeOf reads it is a tile type, '.' an empty cell. Map and tiles agree.
inline rules::Board FromRows(const std::vector<std::string>& rows) {
    const int innerHeight = static_cast<int>(rows.size());
    const int innerWidth = innerHeight ? static_cast<int>(rows[0].size()) : 0;
    rules::Board board = rules::Board::Empty(innerWidth + 2, innerHeight + 2);
    for (int r = 1; r <= innerHeight; ++r)
        for (int c = 1; c <= innerWidth; ++c) {
            const char ch = rows[static_cast<size_t>(innerHeight - r)][static_cast<size_t>(c - 1)];
            if (ch == '.') continue;
            const int type = TypeOf(ch);
            board.tiles.push_back({c, r, type, false});
            board.SetType(c, r, type);
        }
    SortTiles(board);
    return board;
}

// The inner board's tiles as rows, top row first ('.' where no tile stands; '?' where two do).
inline std::vector<std::string> TileRows(const rules::Board& board) {
    std::vector<std::string> rows;
    for (int r = board.height - 2; r >= 1; --r) {
        std::string row(static_cast<size_t>(board.width - 2), '.');
        for (const rules::Tile& t : board.tiles) {
            if (t.gone || t.posY != r || t.posX < 1 || t.posX > board.width - 2) continue;
            char& ch = row[static_cast<size_t>(t.posX - 1)];
            ch = ch == '.' ? LetterOf(t.cellType) : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct RandomShape {
    int innerW, innerH;
    int types;
    double density;
    bool outOfStep;  // some cells of the map disagree with the tiles, as for a moment after a shift
};

inline rules::Board RandomBoard(const RandomShape& shape, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> type(0, shape.types - 1);
    rules::Board board = rules::Board::Empty(shape.innerW + 2, shape.innerH + 2);
    for (int r = 1; r <= shape.innerH; ++r)
        for (int c = 1; c <= shape.innerW; ++c)
            if (unit(rng) < shape.density) {
                const int t = type(rng);
                board.tiles.push_back({c, r, t, false});
                board.SetType(c, r, t);
            }
    SortTiles(board);
    if (shape.outOfStep)
        for (std::int32_t& cell : board.cellTypes)
            if (unit(rng) < 0.08) cell = cell == -1 ? 9 : -1;
    return board;
}

// A draw of chance from a seeded generator, as the engine's Random::Range answers: lo included, hi not.
inline rules::Draw SeededDraw(std::mt19937& rng) {
    return [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); };
}

}  // namespace rules_testing
