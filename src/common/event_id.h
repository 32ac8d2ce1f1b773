// The ids of the game's event bus: counter changes that the board and the play controller announce.
#pragma once

#include <cstdint>
#include <string>

enum class EventID : std::int32_t {
    UpdateScore = 0,
    UpdateScoreTotal = 1,
    UpdateGold = 2,
    UpdateTime = 3,
    UpdateLevel = 4,
    UpdateHint = 5,
    UpdateSwap = 6,
    BoardShuffled = 7,  // a board left without a pair was shuffled for a swap; the payload is the swaps left
};

// The id's name as the log shows it ("UpdateGold"); an id outside the list reads as its number.
std::string EventIDName(EventID id);
