// The level rater: its play clears every board by the rules core, its pace follows the countdown, the
// delays and the shuffles, its table is the same for the same seed, and bad arguments say what is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_rating.h"
#include "rate_run.h"

namespace {

using rate::BoardPlay;
using rate::LevelRating;
using rate::LevelSpec;

// The build must define PAWLINKO_SOURCE_DIR as a string; the std::string around it makes the plus
// signs join text.
const std::string kShipped = std::string(PAWLINKO_SOURCE_DIR) + "/data/missions.json";

struct Output {
    int code = 0;
    std::string out;
    std::string err;
};

// Calls the rater inside the test process and keeps its two streams apart. The arguments hold no
// program name, so an empty list stands for a command line with nothing after the command.
Output Rate(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Output o;
    o.code = rate::Run(args, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// A newline at the end of the text adds no empty last line, but a blank line in the middle stays
// as an empty string, so a caller must test a line before reading its first character.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A catalogue file of its own in a fresh folder (no tile pictures beside it).
class SmallCatalogue : public ::testing::Test {
protected:
    // The test's own name in the folder keeps the fixture's tests apart when they run at the same
    // time.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rate-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Two missions of one size each. A size becomes seven levels, one per move mode, so the
        // rater sees 14 levels.
        Write(R"({"missions": [{"name": "Small", "sizes": [{"width": 4, "height": 4}]},
                               {"name": "Next", "sizes": [{"width": 6, "height": 4}]}]})");
    }
    // GoogleTest runs this after a failed ASSERT too, so a failing test still removes its folder.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Opening the file empties it, so a second call replaces the catalogue. The unnamed stream
    // closes at the end of the statement, which writes the text out before the rater opens the
    // file.
    void Write(const std::string& text) { std::ofstream(dir / "missions.json") << text; }
    std::string Path() const { return (dir / "missions.json").string(); }
    std::filesystem::path dir;
};

TEST(RaterPlay, EveryBoardOfEveryMoveModeIsClearedPairByPair) {
    for (int mode = 0; mode < 7; ++mode)
        for (const auto& [w, h] : {std::pair{4, 4}, {6, 5}, {8, 9}})
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                // The three sizes have 16, 30 and 72 cells, all even, so the halves expected below
                // are exact: 8, 15 and 36 pairs.
                const LevelSpec spec{0, mode, w, h, static_cast<MoveMode>(mode)};
                const BoardPlay play = rate::PlayBoard(spec, 40, seed);
                ASSERT_TRUE(play.cleared) << w << "x" << h << " mode " << mode << " seed " << seed;
                EXPECT_EQ(play.pairs, w * h / 2);
            }
}

TEST(RaterPlay, FewPicturesMakeShufflesRareAndManyMakeThemCommon) {
    // With two pictures nearly every pair connects; with forty on a large sliding board dead boards come.
    int fewShuffles = 0, manyShuffles = 0;
    // The sums cover thirty seeds: zero means that no two-picture board needed a shuffle, while
    // for forty pictures a single shuffle on one of the boards is enough.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        fewShuffles += rate::PlayBoard({0, 0, 8, 9, MoveMode::Idle}, 2, seed).shuffles;
        manyShuffles += rate::PlayBoard({0, 0, 8, 9, MoveMode::Idle}, 40, seed).shuffles;
    }
    EXPECT_EQ(fewShuffles, 0);
    EXPECT_GT(manyShuffles, 0);
}

TEST(RaterPace, TakesTheDelaysAndTheShufflesFromTheCountdown) {
    const double slide = rate::kFrameSeconds + rate::kGlideSeconds;
    const double idleWait = rate::kFrameSeconds + rate::kMapRebuildSeconds;
    // A play is its pairs, its shuffles and whether it cleared. The pace is the countdown less the
    // delays, shared over pairs plus shuffles. Eight pairs and two shuffles on an idle board share
    // 32 s less two waits over 10 looks; on a sliding board eight pairs have seven slides between
    // them, and a shuffle adds a look but no wait.
    struct Case {
        BoardPlay play;
        MoveMode mode;
        double pace;
    } cases[] = {
        {{8, 0, true}, MoveMode::Idle, 32.0 / 8},
        {{8, 2, true}, MoveMode::Idle, (32.0 - 2 * idleWait) / 10},  // each shuffle: its wait and one more look
        {{8, 0, true}, MoveMode::Left, (48.0 - 7 * slide) / 8},      // the shuffle comes while the tiles slide
        {{8, 1, true}, MoveMode::Left, (48.0 - 7 * slide) / 9},
        {{1, 0, true}, MoveMode::Up, 48.0},  // no delay after the last pair
    };
    // The countdown has to match the one written into the expected paces: 32 s for Idle, 48 s for
    // the sliding modes.
    for (const Case& c : cases)
        EXPECT_NEAR(rate::BoardPace(c.play, c.mode == MoveMode::Idle ? 32.0f : 48.0f, c.mode), c.pace, 1e-9)
            << c.play.pairs << " pairs, " << c.play.shuffles << " shuffles, mode " << static_cast<int>(c.mode);
}

TEST(RaterPace, IsThePaceThatNineBoardsInTenStillMake) {
    // No boards give 0 rather than a read past the end of an empty list.
    EXPECT_EQ(rate::NineInTen({}), 0.0);
    EXPECT_EQ(rate::NineInTen({3.0}), 3.0);
    EXPECT_EQ(rate::NineInTen({5, 1, 9, 3, 7, 2, 8, 4, 10, 6}), 2.0);  // nine of ten boards allow 2 s or more
    // Twenty paces from 20 down to 1: 18 of them, nine tenths, are 3 or more, so 3 is the answer.
    // The falling order also shows that the input need not be sorted.
    std::vector<double> twenty;
    for (int i = 20; i >= 1; --i) twenty.push_back(i);
    EXPECT_EQ(rate::NineInTen(twenty), 3.0);
    EXPECT_EQ(rate::NineInTen({4, 4, 1}), 1.0);  // two of three is short of nine in ten
}

// The ids count from zero while the summary prints them from one: level 2 takes move mode 2 and
// shows as level 3, Right.
LevelRating Rated(int mission, int level, double pace) {
    LevelRating r;
    r.spec = {mission, level, 4, 4, static_cast<MoveMode>(level % 7)};
    r.pace = pace;
    return r;
}

TEST(RaterSummary, NamesTheHardestTheEasiestAndEachLevelEasierThanTheOneBefore) {
    // A larger pace means more time for a pair, so an easier level. Both levels of the second
    // mission have 5.0: the first of them is named the easiest, and the equal second does not
    // count as easier.
    const std::vector<std::string> lines = rate::Summary(
        {Rated(0, 0, 3.0), Rated(0, 1, 4.5), Rated(0, 2, 2.0), Rated(1, 0, 5.0), Rated(1, 1, 5.0)});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Hardest: mission 1 level 3 (4x4 Right), 2.00 s a pair",
                         "Easiest: mission 2 level 1 (4x4 Idle), 5.00 s a pair",
                         "Easier than the level before it in its mission (1):",
                         "  mission 1 level 2 (4x4 Left): 4.50 s a pair, after 3.00 s",
                     }));  // mission 2's first level follows mission 1's last, but is not compared with it
    EXPECT_EQ(rate::Summary({Rated(0, 0, 3.0), Rated(0, 1, 2.0)}).back(),
              "No level is easier than the level before it in its mission.");
}

TEST_F(SmallCatalogue, PrintsALineALevelTheSameForTheSameSeed) {
    const Output first = Rate({"--catalogue", Path(), "--boards", "30", "--seed", "7", "--pictures", "40"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const std::vector<std::string> lines = Lines(first.out);
    ASSERT_GE(lines.size(), 2u + 14u + 3u);
    EXPECT_EQ(lines[1].substr(0, 13), "mission level");
    for (int level = 0; level < 14; ++level) {
        char start[32];
        // The three columns and the spaces between them take 7 + 1 + 5 + 1 + 6 = 20 characters,
        // the length compared below. Index 7 is the first level of mission 2.
        std::snprintf(start, sizeof start, "%-7d %-5d %-6s", level < 7 ? 1 : 2, level % 7 + 1,
                      level < 7 ? "4x4" : "6x4");
        EXPECT_EQ(lines[2 + static_cast<size_t>(level)].substr(0, 20), start) << lines[2 + static_cast<size_t>(level)];
    }
    EXPECT_EQ(lines[16].substr(0, 9), "Hardest: ");
    EXPECT_EQ(Rate({"--catalogue", Path(), "--boards", "30", "--seed", "7", "--pictures", "40"}).out, first.out);
    EXPECT_NE(Rate({"--catalogue", Path(), "--boards", "30", "--seed", "8", "--pictures", "40"}).out, first.out);
}

TEST_F(SmallCatalogue, BadArgumentsAndFilesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Bad arguments end with the usage line; a refused file does not, as its command line was well
    // formed.
    const std::string usage = "usage: rate --catalogue FILE [--boards N] [--seed S] [--pictures N]\n";
    // A seed too large for the number type gets the same message as one that is no number at all.
    const Case cases[] = {
        {{}, 2, "rate: --catalogue FILE is needed (the shipped one is data/missions.json)\n" + usage},
        {{"--catalogue"}, 2, "rate: --catalogue needs a value\n" + usage},
        {{"--catalogue", Path(), "--boards", "0"},
         2,
         "rate: --boards takes 1 to 100000 boards a level, not 0\n" + usage},
        {{"--catalogue", Path(), "--boards", "ten"}, 2, "rate: --boards takes a whole number, not \"ten\"\n" + usage},
        {{"--catalogue", Path(), "--seed", "-1"}, 2, "rate: --seed takes a whole number, not \"-1\"\n" + usage},
        {{"--catalogue", Path(), "--seed", "99999999999999999999999"},
         2,
         "rate: --seed takes a whole number, not \"99999999999999999999999\"\n" + usage},
        {{"--catalogue", Path(), "--fast"}, 2, "rate: unknown argument \"--fast\"\n" + usage},
        {{"--catalogue", (dir / "none.json").string()},
         1,
         "rate: " + (dir / "none.json").string() + ": cannot be read\n"},
        {{"--catalogue", Path()},
         1,
         "rate: " + (dir / "tile_pictures.json").string() +
             ": cannot be read; give the number of tile pictures with --pictures N\n"},
    };
    for (const Case& c : cases) {
        const Output o = Rate(c.args);
        EXPECT_EQ(o.code, c.code) << o.err;
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(o.out, "");
    }
    // The picture count is given here, so the missing picture file cannot be the reason for the
    // refusal.
    Write(R"({"missions": [{"name": "Odd", "sizes": [{"width": 5, "height": 5}]}]})");
    const Output refused = Rate({"--catalogue", Path(), "--pictures", "40"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "rate: " + Path() +
                  ": mission index 0, field sizes[0]: 5 x 5 has 25 cells, an odd count; tiles come in pairs\n");
}

TEST(RaterShipped, RatesEveryShippedLevelWithTheShippedPictures) {
    const Output o = Rate({"--catalogue", kShipped, "--boards", "5"});
    ASSERT_EQ(o.code, 0) << o.err;
    // No picture count is passed, so the 40 comes from the shipped picture file. The leading space
    // stops a number such as 140 from matching.
    EXPECT_NE(o.out.find(" 40 tile pictures."), std::string::npos);
    const std::vector<std::string> lines = Lines(o.out);
    int levels = 0;
    // A level's row starts with its mission number, so a first character from 1 to 9 marks a row
    // and the headings and summary are passed over. The 105 expected below is 15 sizes times seven
    // move modes, and changes with the shipped catalogue.
    for (const std::string& line : lines) levels += !line.empty() && line[0] >= '1' && line[0] <= '9';
    EXPECT_EQ(levels, 105);
}

}  // namespace
