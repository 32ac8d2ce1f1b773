/*
 * Sums board results into one row per mission and level and leaves every division to Print, so
 * boards can be added in any order and the map still yields rows sorted by mission, then level.
 */
#include "designer_report.h"

namespace soak {

namespace {
const char* const kModeNames[] = {"Idle", "Left", "Right", "Up", "Down", "OutToIn", "InToOut"};
}  // namespace

void DesignerReport::Add(int mission, int level, const BoardResult& result) {
    Row& row = rows_[{mission, level}];
    row.width = result.width;
    row.height = result.height;
    row.moveMode = result.moveMode;
    row.countdown = result.countdown;
    ++row.boards;
    row.shuffles += result.shuffles;
    if (result.won) {
        ++row.won;
        // Time is summed over wins only, so it has to be divided by the wins and not by the
        // boards.
        row.botSeconds += result.botSeconds;
        if (result.shuffles == 0) ++row.clearedWithoutShuffle;
    }
}

void DesignerReport::Print(std::FILE* out, int boardsPerLevel) const {
    std::fprintf(out,
                 "Designer report: %d boards per level; the bot taps every 0.4 s (a pair every 0.8 s), never asks for "
                 "hints and has swaps to spare.\n",
                 boardsPerLevel);
    std::fprintf(out, "%-7s %-5s %-6s %-8s %6s %6s %12s %10s %8s %9s %6s\n", "mission", "level", "size", "mode",
                 "boards", "won", "no-shuffle", "shuffles", "bot s", "countdown", "used");
    for (const auto& [key, row] : rows_) {
        const double share = row.boards ? 100.0 * row.clearedWithoutShuffle / row.boards : 0.0;
        const double perLevel = row.boards ? static_cast<double>(row.shuffles) / row.boards : 0.0;
        // With 90 s summed over 3 wins this gives 30.0, and against a countdown of 120 s the last
        // column shows 25%. A level without a win shows zero in both.
        const double bot = row.won ? row.botSeconds / row.won : 0.0;
        const double used = row.countdown > 0.0f ? 100.0 * bot / row.countdown : 0.0;
        const char* mode = row.moveMode >= 0 && row.moveMode < 7 ? kModeNames[row.moveMode] : "?";
        // Ids count from zero in the key and are printed from one.
        std::fprintf(out, "%-7d %-5d %2dx%-3d %-8s %6d %6d %11.0f%% %10.2f %8.1f %9.0f %5.0f%%\n", key.first + 1,
                     key.second + 1, row.width, row.height, mode, row.boards, row.won, share, perLevel, bot,
                     row.countdown, used);
    }
}

}  // namespace soak
