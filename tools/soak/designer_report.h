// The designers' table from the report's boards: per catalogue level (mission, board size, move mode),
// the share of dealt boards the bot cleared without a paid shuffle, the shuffles a level took, and the
// countdown time the bot used against the countdown.
#pragma once

#include <cstdio>
#include <map>
#include <utility>

#include "board_run.h"

namespace soak {

class DesignerReport {
public:
    void Add(int mission, int level, const BoardResult& result);
    void Print(std::FILE* out, int boardsPerLevel) const;

private:
    struct Row {
        int width = 0;
        int height = 0;
        int moveMode = 0;
        int boards = 0;
        int won = 0;
        int clearedWithoutShuffle = 0;
        int shuffles = 0;
        double botSeconds = 0.0;  // over won boards
        float countdown = 0.0f;
    };
    std::map<std::pair<int, int>, Row> rows_;
};

}  // namespace soak
