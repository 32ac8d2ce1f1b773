// pawlinko --catalogue FILE: a designer's catalogue is played when it is good, and a bad one is refused
// before the game starts, with a message naming the file, the mission and the field.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    std::string output;  // stdout and stderr together
    int exitCode = -1;   // -1 when the program did not end normally
};

GameRun RunGame(const std::string& args) {
    std::string command = std::string(PAWLINKO_BINARY) + " " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// Built by appending: "'" + text + "'" trips a false -Wrestrict in GCC 12 at -O3.
std::string Quoted(const fs::path& path) {
    std::string out(1, '\'');
    out += path.string();
    out += '\'';
    return out;
}

class CatalogueOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pawlinko-catalogue-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        dataDir = dir / "data";
        fs::create_directory(dataDir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    std::string Headless(const fs::path& catalogue) {
        return "--catalogue " + Quoted(catalogue) + " --headless --frames 5 --data-dir " + Quoted(dataDir);
    }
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
    fs::path file = Write("bad missions.json", R"({"missions": [
        {"name": "Fine", "sizes": [{"width": 4, "height": 4}]},
        {"name": "Too tall", "sizes": [{"width": 6, "height": 4}, {"width": 6, "height": 17}]}]})");
    GameRun run = RunGame(Headless(file));
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.exitCode, -1) << "the game did not exit by itself: " << run.output;
    EXPECT_EQ(run.output, "pawlinko: " + file.string() +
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

}  // namespace
