// Counter labels: whole numbers while they fit, then a compact form that never shows more than there is.
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <climits>

#include "play/game_panel.h"

namespace {

// Each value sits on one side of a step. 99999 is the last number shown whole, 1999999 is cut to
// 1.9M, and 1050000 gives 1M because its cut tenth is 0. Billions are the largest unit, so
// LLONG_MAX keeps ten digits before its B.
TEST(NumberText, ACompactNumberIsCutNeverRoundedUp) {
    struct Case {
        long long value;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},          {99999, "99999"},     {100000, "100K"},   {999999, "999K"},      {1000000, "1M"},
        {1050000, "1M"},   {1999999, "1.9M"},    {12345678, "12M"},  {999999999, "999M"},   {1000000000, "1B"},
        {INT_MAX, "2.1B"}, {LLONG_MAX, "9223372036B"}, {-5, "-5"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompactNumber(c.value), c.shown) << c.value;
}

// 1 and 999 are the ends of the range shown as a number.
TEST(NumberText, ABadgeShowsFreeACountOr999Plus) {
    struct Case {
        int count;
        const char* shown;
    };
    const Case cases[] = {{INT_MIN, "Free"}, {0, "Free"}, {1, "1"}, {999, "999"}, {1000, "999+"}, {INT_MAX, "999+"}};
    for (const Case& c : cases) EXPECT_EQ(GamePanel::CountText(c.count), c.shown) << c.count;
}

}  // namespace
