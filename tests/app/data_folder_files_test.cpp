// Whatever stands under the names of the data folder's files, the start never waits on it: a FIFO as
// the settings, the log, the lock or a demo shot is refused with a message that names it, and the game
// goes on where it can (settings it cannot read stop it, as bad settings do).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolderFiles, AFifoUnderAnyOfTheirNamesNeverHoldsTheStart) {
    struct Case {
        const char* name;  // the FIFO, in the data folder
        const char* args;
        int exitCode;
        const char* said;  // after the data folder's path and a slash
    };
    const Case cases[] = {
        {"settings.json", "--headless --frames 5", 1,
         "settings.json: is not a regular file (a folder, device, FIFO or socket); settings are a plain JSON file"},
        {"pawlinko.log", "--headless --frames 5", 0, "pawlinko.log: it is a FIFO, not a regular file"},
        {"pawlinko.lock", "--headless --frames 5", 0,
         "pawlinko.lock is not a regular file; the data folder itself is locked instead"},
#ifdef PAWLINKO_HAS_SDL
        {"demo-shots/001-StartPage.png", "--headless --demo --frames 120 --size 270x480", 0,
         "demo-shots/001-StartPage.png was not written: it is not a regular file"},
#endif
    };
    for (const Case& c : cases) {
        testing_support::TempDir temp("pawlinko-fifo");
        ASSERT_FALSE(temp.path().empty());
        const fs::path fifo = temp.path() / c.name;
        fs::create_directories(fifo.parent_path());
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << c.name;
        const testing_support::ProgramRun run = testing_support::RunCommand(
            "timeout 60 " + std::string(PAWLINKO_BINARY) + " " + c.args + " --data-dir " + temp.path().string() +
            " 2>&1");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(temp.path().string() + "/" + c.said), std::string::npos)
            << c.name << ": " << run.output;
        EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo) << c.name;  // left as it was
    }
}

}  // namespace
