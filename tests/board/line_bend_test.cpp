// A removal whose line bends: the drawn line runs from the first tile through the bend cells' centres to
// the second tile, over cells that are empty.
#include <gtest/gtest.h>

#include "play/play_fixture.h"

namespace {

struct BendCase {
    const char* name;
    std::vector<std::string> rows;
    std::pair<int, int> first, second, bend1, bend2;
};

void PrintTo(const BendCase& c, std::ostream* out) { *out << c.name; }

const BendCase kBends[] = {
    // Around the tile between them, through the row above: two turns.
    {"TwoTurns", {"...", "ABA"}, {1, 1}, {3, 1}, {1, 2}, {3, 2}},
    // Along the top row, then down: one turn, both bend points on the corner.
    {"OneTurn", {"A..", "BBA"}, {1, 2}, {3, 1}, {3, 2}, {3, 2}},
    // Out over the left border and back in below.
    {"OverTheBorder", {"AB", "BB", "AB"}, {1, 3}, {1, 1}, {0, 3}, {0, 1}},
};

class LineBend : public play_test::PlayFixture, public testing::WithParamInterface<BendCase> {};

TEST_P(LineBend, TheLinePassesTheBendCentres) {
    const BendCase& c = GetParam();
    StartLevel(c.rows, MoveMode::Idle);
    const engine::Vec2 from = TileAt(c.first.first, c.first.second)->gameObject()->transform.localPosition.xy();
    const engine::Vec2 to = TileAt(c.second.first, c.second.second)->gameObject()->transform.localPosition.xy();
    const size_t before = board->cellItems.size();
    TapTile(c.first.first, c.first.second);
    TapTile(c.second.first, c.second.second);
    ASSERT_EQ(board->cellItems.size(), before - 2);
    ASSERT_EQ(polyline->points.size(), 4u);
    EXPECT_EQ(polyline->points[0], from);
    EXPECT_EQ(polyline->points[1], board->GetPos(c.bend1.first, c.bend1.second));
    EXPECT_EQ(polyline->points[2], board->GetPos(c.bend2.first, c.bend2.second));
    EXPECT_EQ(polyline->points[3], to);
    EXPECT_EQ(mgr->scoreTotal, 10);
}

INSTANTIATE_TEST_SUITE_P(Removal, LineBend, testing::ValuesIn(kBends),
                         [](const testing::TestParamInfo<BendCase>& row) { return row.param.name; });

}  // namespace
