// The log file: every level goes to it (the console only shows warnings and errors), lines survive a
// restart, and it never grows past its bound: it is moved to pawlinko.log.1 and started afresh.
#include "platform/desktop/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using desktop::LogFile;

namespace {

// Checks the log file from outside: lines are written through the global engine::Log calls and the
// file is then read back whole. A LogFile receives those lines only while it lives, so the first
// two tests keep it in a block and read after the block has closed it. Opening a second one on the
// same folder stands for the next run of the program.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFile, TakesEveryLevelAndKeepsTheLastRunsLines) {
    testing_support::TempDir temp("pawlinko-log");
    const fs::path file = temp.path() / "pawlinko.log";
    {
        LogFile log(temp.path().string());
        ASSERT_TRUE(log.ok()) << log.error();
        engine::Log::Info("Banner showed");
        engine::Log::Warning("a warning");
    }
    engine::Log::Info("after the file closed");  // no sink left behind
    {
        LogFile log(temp.path().string());
        engine::Log::Error("second run");
    }
    const std::string text = Read(file);
    EXPECT_NE(text.find(" [info] Banner showed\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" [warning] a warning\n"), std::string::npos);
    EXPECT_NE(text.find(" [error] second run\n"), std::string::npos);
    EXPECT_EQ(text.find("after the file closed"), std::string::npos);
    // The earlier run's line still coming first shows that reopening appends and does not
    // truncate.
    EXPECT_LT(text.find("Banner showed"), text.find("second run"));
}

TEST(LogFile, StaysWithinTwoLimitsAcrossRunsAndWhileRunning) {
    testing_support::TempDir temp("pawlinko-log");
    const fs::path file = temp.path() / "pawlinko.log";
    const fs::path older = temp.path() / "pawlinko.log.1";
    const long limit = 1000;
    {
        std::ofstream big(file);
        big << std::string(5000, 'x') << '\n';  // a file from an earlier run, over the limit
    }
    {
        LogFile log(temp.path().string(), limit);
        ASSERT_TRUE(log.ok());
        // 5000 letters and the newline make 5001 bytes, moved on opening, before any new line is
        // written.
        EXPECT_EQ(fs::file_size(older), 5001u) << "the earlier run's file is kept whole, once";
        // The texts and newlines alone come to 1690 bytes, over the limit of 1000, so the file
        // must also be moved while running.
        for (int i = 0; i < 200; ++i) engine::Log::Info("line " + std::to_string(i));
    }
    EXPECT_LE(fs::file_size(file), static_cast<uintmax_t>(limit + 100));
    // This holds only if the 5001-byte file was replaced by the later move.
    EXPECT_LE(fs::file_size(older), static_cast<uintmax_t>(limit + 100));
    EXPECT_NE(Read(file).find("line 199\n"), std::string::npos) << "the newest line is in the current file";
}

TEST(LogFile, AFolderThatCannotBeWrittenIsReportedAndLeavesTheLogAlone) {
    LogFile log("/nonexistent/pawlinko-folder");
    EXPECT_FALSE(log.ok());
    EXPECT_NE(log.error().find("/nonexistent/pawlinko-folder/pawlinko.log"), std::string::npos) << log.error();
    engine::Log::Info("still fine");
}

}  // namespace
