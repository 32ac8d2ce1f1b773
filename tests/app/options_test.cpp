#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

app::ParseResult Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"pawlinko"};
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, UnderstandsEveryOption) {
    auto r = Parse({"--headless", "--frames", "600", "--seed", "7", "--size", "720x1280", "--data-dir", "/tmp/x",
                    "--catalogue", "m.json", "--offline", "--screenshot", "a.png", "--demo"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.demo);
    EXPECT_TRUE(r.options.offline);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.width, 720);
    EXPECT_EQ(r.options.height, 1280);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.catalogue, "m.json");
    EXPECT_EQ(r.options.screenshot, "a.png");
}

TEST(Options, RefusesBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
        {{"--frames", "-3"}, "--frames takes a whole number of frames, not '-3'"},
        {{"--size", "720"}, "--size takes WIDTHxHEIGHT in pixels, for example 540x960, not '720'"},
        {{"--what"}, "unknown option '--what' (see pawlinko --help)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.front();
}

std::string RunGame(const std::string& args, int& status) {
    std::string command = std::string(PAWLINKO_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = pipe ? pclose(pipe) : -1;
    return out;
}

TEST(Executable, HelpVersionAndHeadlessFrames) {
    int status = 0;
    EXPECT_NE(RunGame("--help", status).find("Usage: pawlinko"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunGame("--version", status), "pawlinko 0.1.0\n");
    EXPECT_EQ(status, 0);
    RunGame("--headless --frames 600 --data-dir /tmp/pawlinko-test-headless --seed 1", status);
    EXPECT_EQ(status, 0);
    RunGame("--no-such-option", status);
    EXPECT_NE(status, 0);
}

}  // namespace
