// pawlinko --catalogue FILE: a designer's catalogue is played when it is good, and a bad one is refused
// before the game starts, with a message naming the file, the mission and the field.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using GameRun = testing_support::ProgramRun;

// args follow the game's path; with withBinary false they are the whole command.
GameRun RunGame(const std::string& args, bool withBinary = true) {
    // The second form adds the redirection itself so that error messages reach the captured output
    // too.
    return withBinary ? testing_support::RunBinary(args) : testing_support::RunCommand(args + " 2>&1");
}

// Built by appending: "'" + text + "'" trips a false -Wrestrict in GCC 12 at -O3.
std::string Quoted(const fs::path& path) {
    // Single quotes keep a path with spaces, such as "bad missions.json", one argument in the
    // shell. The path must not contain a single quote itself.
    std::string out(1, '\'');
    out += path.string();
    out += '\'';
    return out;
}

// Gives every test a temporary folder with the catalogue files at its top and the game's data in a
// subfolder of its own. Keeping them apart lets a test prove that a refused start stored nothing,
// since the data folder must then still be empty.
class CatalogueOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path the names below would become relative and the files would land in the
        // working directory, so the test stops here.
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        dataDir = dir / "data";
        fs::create_directory(dataDir);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game is started on the file.
        std::ofstream(path) << text;
        return path;
    }
    std::string Headless(const fs::path& catalogue) {
        // The frame limit makes a good run end by itself, so a test can wait for its exit code.
        return "--catalogue " + Quoted(catalogue) + " --headless --frames 5 --data-dir " + Quoted(dataDir);
    }
    testing_support::TempDir temp{"pawlinko-catalogue"};
    fs::path dir;
    fs::path dataDir;
};

TEST_F(CatalogueOptionTest, GoodCatalogueIsPlayed) {
    fs::path file = Write("small missions.json", R"({"missions": [
        {"name": "Tiny", "sizes": [{"width": 4, "height": 4}]},
        {"name": "Small", "sizes": [{"width": 6, "height": 4}, {"width": 6, "height": 6}]}]})");
    GameRun run = RunGame(Headless(file));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Ran 5 frames headless."), std::string::npos) << run.output;
}

TEST_F(CatalogueOptionTest, BadCatalogueIsRefusedWithItsPlaceAndTheGameDoesNotStart) {
    // The bad height sits in the second size of the second mission. The message counts both from
    // zero, so it must say mission index 1 and sizes[1]; an index stuck at 0 would show up here.
    fs::path file = Write("bad missions.json", R"({"missions": [
        {"name": "Fine", "sizes": [{"width": 4, "height": 4}]},
        {"name": "Too tall", "sizes": [{"width": 6, "height": 4}, {"width": 6, "height": 17}]}]})");
    GameRun run = RunGame(Headless(file));
    EXPECT_NE(run.exitCode, 0) << run.output;
    // A run that was killed would also pass the check for a nonzero code, so -1 is ruled out
    // separately.
    EXPECT_NE(run.exitCode, -1) << "the game did not exit by itself: " << run.output;
    // The whole output is compared, so an extra line before or after the message fails the test as
    // well.
    EXPECT_EQ(run.output,
              "pawlinko: " + file.string() +
                  ": mission index 1, field sizes[1].height: 17 is out of range; a board has 4 to 16 rows\n");
    EXPECT_EQ(run.output.find("Ran "), std::string::npos);
    // Nothing was started, so nothing was stored.
    EXPECT_TRUE(fs::is_empty(dataDir));
}

TEST_F(CatalogueOptionTest, MissingCatalogueFileIsNamed) {
    fs::path file = dir / "absent.json";
    GameRun run = RunGame(Headless(file));
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.exitCode, -1) << run.output;
    EXPECT_EQ(run.output, "pawlinko: " + file.string() + ": cannot be read\n");
}

// Files that are no catalogue at all end the start with a message, never a crash or a hang.
TEST_F(CatalogueOptionTest, AFileThatIsNoCatalogueIsRefusedWithoutCrashOrHang) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // game therefore has to look at the kind of file before it reads.
    const fs::path fifo = dir / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder.json");
    // The brackets are balanced, so depth is what is wrong with this value. A parser that recursed
    // once per bracket without a limit could exhaust its stack on 100000 of them.
    const fs::path deep = Write("deep.json", R"({"missions": [{"sizes": [{"width": )" + std::string(100000, '[') +
                                                 std::string(100000, ']') + R"(, "height": 4}]}]})");
    struct Case {
        fs::path file;
        std::string error;
    } cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file (a device, FIFO or socket); a catalogue is a plain JSON file"},
        {fifo, fifo.string() + ": is not a regular file (a device, FIFO or socket); a catalogue is a plain JSON file"},
        {dir / "folder.json", (dir / "folder.json").string() + ": is a folder, not a catalogue file"},
        {deep, deep.string() +
                   ": at missions[0].sizes[0].width[0][0][0][0][0][0][0][0][0][0][0][...: values are nested "
                   "more than 32 levels deep"},
    };
    for (const Case& c : cases) {
        // The command begins with timeout rather than the game, hence the false. The limit matters
        // for /dev/zero, which has no end, and for the FIFO.
        GameRun run = RunGame("timeout 20 " + std::string(PAWLINKO_BINARY) + " " + Headless(c.file), false);
        EXPECT_EQ(run.exitCode, 1) << c.file << ": " << run.output;  // not 124 (a hang) nor a signal
        EXPECT_EQ(run.output, "pawlinko: " + c.error + "\n") << c.file;
    }
}

TEST_F(CatalogueOptionTest, AnUnknownFieldIsNamedAndTheGamePlays) {
    fs::path file = Write("extra.json",
                          R"({"missions": [{"name": "Tiny", "colour": "red", "sizes": [{"width": 4, "height": 4}]}]})");
    GameRun run = RunGame(Headless(file));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the warning must be the first thing printed, while the frame report may follow it.
    EXPECT_EQ(
        run.output.rfind(
            "pawlinko: warning: " + file.string() + ": mission index 0: unknown field \"colour\" is ignored\n", 0),
        0u)
        << run.output;
    EXPECT_NE(run.output.find("Ran 5 frames headless."), std::string::npos) << run.output;
}

}  // namespace
