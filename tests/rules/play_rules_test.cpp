// The level's own rules: the combo and a pair's score, the clock of one frame, and the grade from the
// share of time left.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "play/rules/combo.h"
#include "play/rules/countdown.h"
#include "play/rules/grade.h"

namespace {

// Each row feeds NextCombo the combo before the pair and the window left, then passes the result
// on, so the score and the name belong to the combo after the pair.
TEST(Combo, RisesInsideTheWindowToItsCapAndStartsAgainOutside) {
    struct Case {
        int before;
        // Zero already counts as closed, while 0.01 is still open.
        float cooldown;
        int after;
        int score;
        bool named;
    };
    const Case cases[] = {
        {0, 2.0f, 1, 10, false},  // the clock starts at 2 and waits for the first pair: it counts one
        {1, 0.5f, 2, 20, true},  {2, 1.5f, 3, 30, true},   {6, 0.01f, 7, 70, true},
        {7, 1.0f, 8, 80, true},  {8, 1.0f, 8, 80, true},    // capped at 8, 80 points
        {5, 0.0f, 0, 10, false}, {5, -0.3f, 0, 10, false},  // the window has closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " at " << c.cooldown);
        const int combo = rules::NextCombo(c.before, c.cooldown);
        EXPECT_EQ(combo, c.after);
        // Ten points a step, with 0 paid like 1: a combo of 7 gives 70, and a pair outside the
        // window still gives 10.
        EXPECT_EQ(rules::PairScore(combo), c.score);
        EXPECT_EQ(rules::IsNamedCombo(combo), c.named);
    }
    // The index is the combo less two, so 2 gives 0 and the cap of 8 gives 6.
    EXPECT_EQ(rules::ComboNameIndex(2), 0);  // "" Combo, then "Super" at 3, ... "Dynamite" at 8
    EXPECT_EQ(rules::ComboNameIndex(8), 6);
}

TEST(Countdown, TwoSecondsATileOrThreeWhenTheTilesSlide) {
    // 10 x 8 tiles at 2 seconds make 160; at 3 seconds they make 240.
    EXPECT_FLOAT_EQ(rules::LevelTime(10, 8, MoveMode::Idle), 160.0f);
    for (MoveMode mode :
         {MoveMode::Left, MoveMode::Right, MoveMode::Up, MoveMode::Dow, MoveMode::OutToIn, MoveMode::InToOut})
        EXPECT_FLOAT_EQ(rules::LevelTime(10, 8, mode), 240.0f) << static_cast<int>(mode);
    EXPECT_FLOAT_EQ(rules::LevelTime(4, 4, MoveMode::Idle), 32.0f);
}

TEST(Countdown, TheWindowRunsOnlyOnceAPairWasTakenAndTheTimeIsUpAtZero) {
    // Tick returns a new clock and leaves this one as it was, so every tick below starts again
    // from 1 and 2.
    const rules::Clock before{1.0f, 2.0f};
    const rules::Clock waiting = rules::Tick(before, false, 0.25f);
    EXPECT_FLOAT_EQ(waiting.timeCurrent, 0.75f);
    EXPECT_FLOAT_EQ(waiting.comboCooldown, 2.0f);
    const rules::Clock running = rules::Tick(before, true, 0.25f);
    EXPECT_FLOAT_EQ(running.comboCooldown, 1.75f);
    EXPECT_FALSE(rules::TimeIsUp(running));
    // 1 - 1 is exactly 0, which must already end the level.
    EXPECT_TRUE(rules::TimeIsUp(rules::Tick(before, true, 1.0f)));
    // Ordered comparisons with NaN are false, so a plain "at or below zero" check would let this
    // clock run on forever.
    EXPECT_TRUE(rules::TimeIsUp({std::numeric_limits<float>::quiet_NaN(), 0.0f}));
}

TEST(Grade, ComparesTheShareOfTimeLeftIn32BitFloats) {
    struct Case {
        float timeCurrent;
        float timePlay;
        LevelState grade;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both bounds are inclusive: 3 / 10 and 48 / 240 round to the same floats as 0.3f and 0.2f.
    // -0.0 equals zero and keeps one star, while 0 / 0 is NaN, meets no bound and ends as IsOpen.
    const std::vector<Case> cases = {
        {0.3f, 1.0f, LevelState::IsThreeStar},  {3.0f, 10.0f, LevelState::IsThreeStar},
        {1.0f, 1.0f, LevelState::IsThreeStar},  {0.2999f, 1.0f, LevelState::IsTwoStar},
        {0.2f, 1.0f, LevelState::IsTwoStar},    {48.0f, 240.0f, LevelState::IsTwoStar},
        {0.1999f, 1.0f, LevelState::IsOneStar}, {0.0f, 1.0f, LevelState::IsOneStar},
        {-0.0f, 1.0f, LevelState::IsOneStar},   {-0.001f, 1.0f, LevelState::IsOpen},
        {0.0f, 0.0f, LevelState::IsOpen},       {nan, 1.0f, LevelState::IsOpen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::GradeFromTime(c.timeCurrent, c.timePlay), c.grade) << c.timeCurrent << " / " << c.timePlay;
}

}  // namespace
