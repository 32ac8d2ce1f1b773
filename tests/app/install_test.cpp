// Installing: the data folder is found beside the executable before the source tree's, and
// `cmake --install` into a fresh prefix gives a program that runs from there on the data installed with it,
// with its desktop entry and icons in the places desktops look.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/data_folder.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class TempTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        root = temp.path();
    }
    void Touch(const fs::path& file, const std::string& text = "{}") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    testing_support::TempDir temp{"pawlinko-install"};
    fs::path root;
};

using DataFolderTest = TempTree;

TEST_F(DataFolderTest, TheFolderBesideTheExecutableComesFirst) {
    const auto candidates = app::DataFolderCandidates(root / "bin" / "pawlinko");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], root / "share" / "pawlinko");
    EXPECT_EQ(candidates[1], fs::path(PAWLINKO_SOURCE_DIR) / "data");
}

TEST_F(DataFolderTest, TheFirstFolderHoldingACatalogueIsChosen) {
    const fs::path installed = root / "share" / "pawlinko";
    const fs::path source = root / "src" / "data";
    Touch(source / "missions.json");
    // Nothing installed yet (a run from the build tree): the source tree's folder.
    EXPECT_EQ(app::FindDataFolder({installed, source}), source);
    // An empty share/pawlinko, or one without a catalogue, is not a data folder.
    Touch(installed / "tile_pictures.json");
    EXPECT_EQ(app::FindDataFolder({installed, source}), source);
    Touch(installed / "missions.json");
    EXPECT_EQ(app::FindDataFolder({installed, source}), installed);
}

TEST_F(DataFolderTest, WithNoCatalogueAnywhereTheInstalledPlaceIsNamed) {
    EXPECT_EQ(app::FindDataFolder({root / "a", root / "b"}), root / "a");
    EXPECT_EQ(app::FindDataFolder({}), fs::path());
}

TEST(DataFolder, ThisTestRunsFromTheBuildTreeAndReadsTheSourceData) {
    EXPECT_EQ(app::DataFolder(), fs::path(PAWLINKO_SOURCE_DIR) / "data");
}

using ShellRun = testing_support::ProgramRun;

ShellRun Shell(const std::string& command) { return testing_support::RunCommand(command + " 2>&1"); }

std::string Quoted(const fs::path& path) {
    std::string out(1, '\'');
    out += path.string();
    out += '\'';
    return out;
}

using InstallTest = TempTree;

TEST_F(InstallTest, TheInstalledProgramRunsOnTheDataInstalledWithIt) {
    const fs::path prefix = root / "prefix";
    const fs::path build = fs::path(PAWLINKO_BINARY).parent_path();
    ShellRun install = Shell("cmake --install " + Quoted(build) + " --prefix " + Quoted(prefix));
    ASSERT_EQ(install.exitCode, 0) << install.output;

    const fs::path installedData = prefix / "share" / "pawlinko";
    for (const fs::path& file :
         {prefix / "bin" / "pawlinko", installedData / "missions.json", installedData / "tile_pictures.json",
          prefix / "share" / "applications" / "pawlinko.desktop",
          prefix / "share" / "icons" / "hicolor" / "48x48" / "apps" / "pawlinko.png",
          prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "pawlinko.png"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // The desktop entry's files stay out of the game's own data.
    EXPECT_FALSE(fs::exists(installedData / "desktop"));

    const std::string game = Quoted(prefix / "bin" / "pawlinko") + " --headless --frames 5 --offline --data-dir " +
                             Quoted(root / "state");
    ShellRun played = Shell(game);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("Ran 5 frames headless."), std::string::npos) << played.output;

    // The program reads the installed catalogue, not the source tree's: spoil the installed one and
    // the refusal names it.
    { std::ofstream(installedData / "missions.json") << R"({"missions": []})"; }
    ShellRun refused = Shell(game);
    EXPECT_NE(refused.exitCode, 0) << refused.output;
    EXPECT_NE(refused.output.find((installedData / "missions.json").string() + ": field missions: holds 0 missions"),
              std::string::npos)
        << refused.output;
}

}  // namespace
