// The progress rules: the expansion of a mission's sizes into levels, what a win opens, the next level,
// the last level of the game and the stars of a grade.
#include "progress/rules/progress_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Level Size(int width, int height) {
    Level level;
    level.width = width;
    level.height = height;
    return level;
}

TEST(ExpandLevels, EverySizeBecomesSevenLevelsOneMoveModeEach) {
    std::vector<Level> sizes = {Size(6, 4), Size(8, 6)};
    sizes[0].isClear = true;  // nothing but the size is copied
    sizes[0].ID = 40;
    const std::vector<Level> levels = rules::ExpandLevels(3, sizes);
    ASSERT_EQ(levels.size(), 14u);
    for (int id = 0; id < 14; ++id) {
        const Level& level = levels[static_cast<size_t>(id)];
        EXPECT_EQ(level.ID, id);
        EXPECT_EQ(level.MissionID, 3);
        EXPECT_EQ(level.moveMode, static_cast<MoveMode>(id % 7));
        EXPECT_EQ(level.width, id < 7 ? 6 : 8);
        EXPECT_EQ(level.height, id < 7 ? 4 : 6);
        EXPECT_FALSE(level.isClear);
    }
    EXPECT_EQ(levels[6].moveMode, MoveMode::InToOut);
    EXPECT_TRUE(rules::ExpandLevels(0, {}).empty());
}

TEST(OpenedByWin, TheNextLevelOrAfterTheLastTheNextMission) {
    struct Case {
        rules::Place won;
        int levelCount;
        rules::Opening opened;
    };
    const Case cases[] = {
        {{0, 0}, 7, {false, {0, 1}}},  {{1, 5}, 7, {false, {1, 6}}},
        {{1, 6}, 7, {true, {2, 0}}},    // the mission's last level
        {{2, 13}, 14, {true, {3, 0}}},  // past the catalogue: the caller decides
        {{0, 9}, 7, {true, {1, 0}}},    // beyond the end counts as the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::OpenedByWin(c.won, c.levelCount), c.opened) << c.won.missionId << "/" << c.won.levelId;
}

TEST(NextLevel, WalksAMissionThenStartsTheNextAtLevelZero) {
    const std::vector<int> counts = {7, 21, 14};
    rules::Place place{0, 0};
    int visited = 0;
    while (place.missionId < static_cast<int>(counts.size())) {
        const int count = counts[static_cast<size_t>(place.missionId)];
        EXPECT_EQ(rules::IsLastLevel(place, 3, count), place.missionId == 2 && place.levelId == 13);
        place = rules::NextLevel(place, count);
        ++visited;
    }
    EXPECT_EQ(visited, 7 + 21 + 14);
    EXPECT_EQ(place, (rules::Place{3, 0}));
}

TEST(IsLastLevel, OnlyTheLastLevelOfTheLastMission) {
    struct Case {
        rules::Place place;
        int missions, levels;
        bool last;
    };
    const Case cases[] = {{{2, 13}, 3, 14, true}, {{2, 12}, 3, 14, false}, {{1, 20}, 3, 21, false},
                          {{0, 6}, 3, 7, false},  {{2, 0}, 3, 14, false},  {{0, 0}, 1, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rules::IsLastLevel(c.place, c.missions, c.levels), c.last)
            << c.place.missionId << "/" << c.place.levelId;
}

TEST(StarsOf, ClearedGradesShowOneToThreeStars) {
    EXPECT_EQ(rules::StarsOf(LevelState::IsLock), 0);
    EXPECT_EQ(rules::StarsOf(LevelState::IsOpen), 0);
    EXPECT_EQ(rules::StarsOf(LevelState::IsOneStar), 1);
    EXPECT_EQ(rules::StarsOf(LevelState::IsTwoStar), 2);
    EXPECT_EQ(rules::StarsOf(LevelState::IsThreeStar), 3);
    EXPECT_EQ(rules::StarsOf(static_cast<LevelState>(9)), 0);  // a stored value no grade has
}

}  // namespace
