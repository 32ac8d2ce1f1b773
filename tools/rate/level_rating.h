// The level rater's play and its figures, on the rules core alone: no world, no scene, no frames.
//
// A board is dealt as the game deals it (its dead deal shuffled for free), then played as the soak's
// designer bot plays it: always the first pair in the tile list that connects, never a hint, swaps to
// spare. After each pair the tiles slide by the level's move mode, the map is rebuilt, and a board left
// without a pair is shuffled for one swap, until the board is clear.
//
// The pace of a board is the slowest steady time per pair t at which it is still cleared within the
// countdown T. A player's t is their own time to find and tap a pair; on top of it come the game's own
// delays and the shuffles:
//   - on a sliding level the next pair can be read only once the tiles have slid: the slide starts the
//     frame after the removal and glides 0.3 s (the map is rebuilt 0.1 s after the removal, inside it);
//   - a shuffle comes with the map rebuild, 0.1 s and a frame after the removal (beyond the slide, if
//     any, the player waits for it), and hands the player a board of new pictures: one more look, t.
// So for P pairs, S shuffles, a delay d after each pair but the last and a wait w before each shuffle:
//   P t + (P - 1) d + S (t + w) <= T,   t = (T - (P - 1) d - S w) / (P + S).
// The level's pace is the t at which 9 boards in 10 are still cleared: the smaller it is, the harder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/move_mode.h"

namespace rate {

// The game's own delays, from the components: a frame of the fixed step, the removed pair's map
// rebuild (GameController::UpdateCellData) and a tile's glide to its new cell (CellItem::kGlideSeconds).
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMapRebuildSeconds = 0.1;
constexpr double kGlideSeconds = 0.3;
// The passes a dead board is shuffled before its top pair is made to match (GameController).
constexpr int kShuffleAttempts = 100;

struct LevelSpec {
    int mission = 0;  // numbers from 0, as the catalogue holds them
    int level = 0;
    int width = 0;  // the inner board, without its border
    int height = 0;
    MoveMode moveMode = MoveMode::Idle;
};

// One played board.
struct BoardPlay {
    int pairs = 0;
    int shuffles = 0;      // paid, during play
    bool cleared = false;  // false only if the play stopped without a pair on the board
};

struct LevelRating {
    LevelSpec spec;
    int boards = 0;
    int shuffledBoards = 0;  // boards that needed a shuffle at least once
    int shuffles = 0;
    int mostShuffles = 0;
    float countdown = 0.0f;
    double pace = 0.0;  // seconds a pair at which 9 boards in 10 are still cleared; below 0: none can be
};

// The delay after each pair and the wait before each shuffle, for a move mode.
double PairDelay(MoveMode mode);
double ShuffleWait(MoveMode mode);
// The slowest steady pace at which a board of this play is cleared within the countdown.
double BoardPace(const BoardPlay& play, float countdown, MoveMode mode);

// The pace at which 9 boards in 10 are still cleared, from each board's own; 0 for none.
double NineInTen(std::vector<double> paces);

// Deals and plays one board; every draw of chance comes from the seed.
BoardPlay PlayBoard(const LevelSpec& level, int pictures, std::uint64_t seed);
// Plays boards of one level, each from its own seed drawn from the run's seed and the level.
LevelRating RateLevel(const LevelSpec& level, int pictures, int boards, std::uint64_t seed);

// The name of a move mode as the designer report prints it.
const char* ModeName(MoveMode mode);
// A level's line, beginning with its mission's and its own number (from 1).
std::string RatingLine(const LevelRating& rating);
// The closing summary: the hardest and the easiest levels, and each level easier than the one before it
// in its mission.
std::vector<std::string> Summary(const std::vector<LevelRating>& ratings);

}  // namespace rate
