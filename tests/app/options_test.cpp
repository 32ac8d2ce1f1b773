/*
 * Checks the command line at two depths. The first tests hand argument lists to the option parser
 * inside this process and compare the parsed fields, or the exact text of the refusal. The later
 * ones start the built game through RunGame and judge it from outside: its exit status, its output
 * and the files it leaves behind. The last test prepares something different under the output name
 * before each run, then looks at what stands there afterwards.
 */
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Puts a program name in front, as argv[0] holds one in a real start, so tests list only the
// options. The pointers in argv stay good during the parse because args, taken by value, owns the
// strings until this function returns.
app::ParseResult Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"pawlinko"};
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, UnderstandsEveryOption) {
    auto r = Parse({"--headless", "--frames", "600", "--seed", "7", "--size", "720x1280", "--data-dir", "/tmp/x",
                    "--catalogue", "m.json", "--offline", "--screenshot", "a.png", "--demo", "--demo-shots", "shots",
                    "--verbose"});
    // Ends the test on a refusal, since the seed is dereferenced below and may hold no value if
    // parsing stopped early.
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
    EXPECT_EQ(r.options.demoShots, "shots");
    EXPECT_TRUE(r.options.verbose);
    // The counterpart with no arguments at all: the flag is off unless asked for.
    EXPECT_FALSE(Parse({}).options.verbose);
}

TEST(Options, RefusesBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The texts are compared whole, so a reworded message has to be changed here too. Blanks and a
    // plus sign are listed because the C number functions accept " 5" and "+5" and stop quietly
    // after the digit in "5 ", while the parser takes digits alone. The number of twenty nines is
    // past what 64 bits hold, so it must be refused rather than wrapped or clamped. An empty value
    // and a missing one get different messages, and the last row fails on a combination although
    // each part is well formed.
    const std::vector<Case> cases = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
        {{"--frames", "-3"}, "--frames takes a whole number of frames, not '-3'"},
        {{"--size", "720"}, "--size takes WIDTHxHEIGHT in pixels, for example 540x960, not '720'"},
        {{"--what"}, "unknown option '--what' (see pawlinko --help)"},
        {{"--frames", " 5"}, "--frames takes a whole number of frames, not ' 5'"},
        {{"--frames", "+5"}, "--frames takes a whole number of frames, not '+5'"},
        {{"--frames", "5 "}, "--frames takes a whole number of frames, not '5 '"},
        {{"--frames", "99999999999999999999"}, "--frames takes a whole number of frames, not '99999999999999999999'"},
        {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
        {{"--size", "+720x1280"}, "--size takes WIDTHxHEIGHT in pixels, for example 540x960, not '+720x1280'"},
        {{"--size", "720x 1280"}, "--size takes WIDTHxHEIGHT in pixels, for example 540x960, not '720x 1280'"},
        {{"--data-dir", ""}, "--data-dir needs a folder name, not an empty text"},
        {{"--catalogue", ""}, "--catalogue needs a file name, not an empty text"},
        {{"--screenshot", ""}, "--screenshot needs a file name, not an empty text"},
        {{"--trace", ""}, "--trace needs a file name, not an empty text"},
        {{"--demo-shots", ""}, "--demo-shots needs a folder name, not an empty text"},
        {{"--demo-shots"}, "--demo-shots needs a value"},
        {{"--demo-shots", "shots"}, "--demo-shots goes with --demo"},
    };
    // The first argument labels a failing row; front() needs a row with at least one argument.
    for (const auto& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.front();
}

// Gives back the output and sets status on the way, so a check of status belongs after the call it
// is about. The tests here only tell zero from anything else.
std::string RunGame(const std::string& args, int& status) {
    testing_support::ProgramRun run = testing_support::RunBinary(args);
    status = run.status;
    return run.output;
}

TEST(Executable, HelpVersionAndHeadlessFrames) {
    int status = 0;
    EXPECT_NE(RunGame("--help", status).find("Usage: pawlinko"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunGame("--version", status), "pawlinko 0.1.0\n");
    EXPECT_EQ(status, 0);
    // With no window and no input the run has to end by itself once its 600 frames are done.
    RunGame("--headless --frames 600 --data-dir /tmp/pawlinko-test-headless --seed 1", status);
    EXPECT_EQ(status, 0);
    RunGame("--no-such-option", status);
    EXPECT_NE(status, 0);
}

// --screenshot and --trace replace a regular file (or make a new one) and refuse anything else under that
// name, leaving it as it was.
TEST(Executable, OutputFilesReplaceOnlyARegularFile) {
    testing_support::TempDir temp("pawlinko-shot");
    ASSERT_FALSE(temp.path().empty());
    const fs::path dir = temp.path();
    const std::string data = " --data-dir " + (dir / "data").string();
    // One thing that can stand under the output name: make puts it there before the game starts,
    // and kind is the piece of the refusal that names it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* kind;  // in the refusal; nullptr: the file is written
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, nullptr},
        {"old", [](const fs::path& p) { std::ofstream(p) << "an old file"; }, nullptr},
        {"link",
         [&](const fs::path& p) {
             // The link points at a real file with known text, so writing through the link would
             // show up as a change in that text.
             std::ofstream(dir / "precious") << "not a picture";
             fs::create_symlink(dir / "precious", p);
         },
         "is a symbolic link"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
        {"device",
         [](const fs::path& p) {
             // Making a device node usually needs root. Without that right a FIFO takes its place,
             // which is why this row expects no more than "is a", words that fit either refusal.
             if (mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) mkfifo(p.c_str(), 0600);
         },
         "is a"},
        {"nowhere/file", [](const fs::path&) {}, "does not exist"},
    };
    struct Output {
        const char* option;
        const char* extension;
        std::string start;  // how a written file begins
    };
    // The PNG signature is eight bytes: 0x89, the letters P, N and G, CR, LF, 0x1a and LF. A trace
    // is JSON and opens with a brace.
    const Output outputs[] = {{"--screenshot", ".png", std::string("\x89PNG\r\n\x1a\n", 8)}, {"--trace", ".json", "{"}};
    for (const Output& output : outputs) {
        for (const Case& c : cases) {
            // The extension keeps the two rounds apart: "link" becomes link.png for the screenshot
            // and link.json for the trace, so what the first round left is not in the way of the
            // second.
            const fs::path target = dir / (std::string(c.name) + output.extension);
            const std::string what = std::string(output.option) + " " + c.name;
            c.make(target);
            // symlink_status looks at the link itself; status would follow it and report the
            // regular file behind it.
            const auto typeBefore = fs::symlink_status(target).type();
            int status = 0;
            const std::string out = RunGame(
                "--headless --frames 2 " + std::string(output.option) + " " + target.string() + data, status);
            if (!c.kind) {
                EXPECT_EQ(status, 0) << what << ": " << out;
                std::ifstream written(target, std::ios::binary);
                // Filled with zero bytes first, so a file shorter than the expected start still
                // compares unequal.
                std::string start(output.start.size(), '\0');
                written.read(start.data(), static_cast<std::streamsize>(start.size()));
                EXPECT_EQ(start, output.start) << what;
            } else {
                EXPECT_NE(status, 0) << what << ": " << out;
                // Finding the text at position 0 means the output begins with it: the refusal
                // names the option and the path before anything else is printed.
                EXPECT_EQ(out.rfind("pawlinko: " + std::string(output.option) + " " + target.string() + " ", 0), 0u)
                    << what << ": " << out;
                EXPECT_NE(out.find(c.kind), std::string::npos) << what << ": " << out;
                // For "nowhere/file" both types are "not found", so this also shows that the game
                // did not create the missing folder and write there.
                EXPECT_EQ(fs::symlink_status(target).type(), typeBefore) << what;
            }
        }
        std::ifstream precious(dir / "precious");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(precious), {}), "not a picture");
        for (const auto& entry : fs::directory_iterator(dir))  // no temporary file is left beside a target
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        // The second round's link case has to make this file anew, so its check cannot pass on
        // text left from the first.
        fs::remove(dir / "precious");
    }
}

}  // namespace
