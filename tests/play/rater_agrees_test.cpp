// The level rater plays without the game, so it keeps its own copies of the game's waits and shuffle
// passes: they must be the game's.
#include <gtest/gtest.h>

#include "../../tools/rate/level_rating.h"
#include "board/cell_item.h"
#include "board/game_controller.h"
#include "play_fixture.h"

namespace {

class RaterAgrees : public play_test::PlayFixture {};

TEST_F(RaterAgrees, OnTheGlideAndTheShufflePasses) {
    EXPECT_FLOAT_EQ(static_cast<float>(rate::kGlideSeconds), CellItem::kGlideSeconds);
    EXPECT_EQ(rate::kShuffleAttempts, board->shuffleAttempts);
}

}  // namespace
