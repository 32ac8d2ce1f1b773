// The headless demo as scripts/play runs it without a display: the built-in player clears a level, says
// so in its report line, the win is stored, and the frame it leaves behind shows the game, not an empty
// screen.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "support/child_environment.h"
#include "support/run_binary.h"
#include "support/stored_pref.h"
#include "support/temp_dir.h"

namespace {

using testing_support::StoredInt;

std::string RunCommand(const std::string& command, int& status) {
    testing_support::ProgramRun run = testing_support::RunCommand(command);
    status = run.status;
    return run.output;
}

struct Picture {
    int width = 0;
    int height = 0;
    double commonShare = 1.0;  // the share of pixels that have the most common colour
    size_t colours = 0;        // distinct colours
};

std::optional<Picture> Measure(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    std::map<Uint32, size_t> counts;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) ++counts[row[x]];
    }
    Picture picture{argb->w, argb->h, 0.0, counts.size()};
    SDL_FreeSurface(argb);
    size_t most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    const double pixels = static_cast<double>(picture.width) * picture.height;
    if (pixels > 0) picture.commonShare = static_cast<double>(most) / pixels;
    return picture;
}

TEST(HeadlessDemoFrame, ClearsALevelStoresItAndLeavesAFrameOfTheGame) {
    testing_support::TempDir temp("pawlinko-demo");
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path().string();
    const std::string shot = dir + "/last.png";
    // Ten seconds of play: the first board of eight pairs goes within them. A small frame draws quicker.
    int status = 0;
    const std::string out = RunCommand(testing_support::ChildSettingsForShell() + PAWLINKO_BINARY +
                                           " --headless --demo --frames 600 --seed 5 --offline --ads off --data-dir " +
                                           dir + "/data --size 270x480 --screenshot " + shot + " 2>&1",
                                       status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    std::smatch report;
    ASSERT_TRUE(std::regex_search(
        out, report, std::regex(R"(Demo: (\d+) pairs tapped, (\d+) levels won, (\d+) lost, .* in 600 frames\.)")))
        << out;
    EXPECT_GE(std::stoi(report[1]), 8) << out;
    EXPECT_GE(std::stoi(report[2]), 1) << out;
    EXPECT_EQ(std::stoi(report[3]), 0) << out;
    EXPECT_GE(StoredInt(dir + "/data/prefs.sqlite", "00").value_or(0), 2) << "the won level is not stored";

    // A blank or one-colour frame would be nearly all one colour; the board, its tiles and the bar are not.
    const std::optional<Picture> picture = Measure(shot);
    ASSERT_TRUE(picture) << "no readable PNG at " << shot << ": " << IMG_GetError();
    EXPECT_EQ(picture->width, 270);
    EXPECT_LT(picture->commonShare, 0.6) << "the frame is mostly one colour";
    EXPECT_GT(picture->colours, 200u) << "the frame has hardly any colours";
}

}  // namespace
