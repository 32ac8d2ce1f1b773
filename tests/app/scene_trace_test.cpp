// The trace an outside driver reads (--trace FILE): the shown page, the level and the tap targets, kept
// up to date as the scene changes, written whole or not at all, and nothing written while nothing changes.
#include "app/scene_trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "support/temp_dir.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each scene test builds the shipped scene in a headless world, adds the trace component with a
// file in a temporary directory, lets simulated time run and then parses that file back as JSON.
// What it reads is compared with the page, mission, level and board held by the game's singletons.
// Time has to advance between a change and a read, because the trace catches up while frames run.
// The last test stands apart: it needs no scene and checks how the command line accepts the file
// name.
class SceneTraceTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    testing_support::TempDir temp{"pawlinko-trace"};
    std::string path;

    void SetUp() override {
        // With an empty directory, path would become a bare "trace.json" in the working directory;
        // a fatal failure here also keeps the test body from running.
        ASSERT_FALSE(temp.path().empty());
        path = (temp.path() / "trace.json").string();
        testing_support::BuildShippedScene();
    }

    // Not part of SetUp, so each test picks its own file. The link test finds the component again
    // by this object name.
    void Trace(const std::string& file) {
        engine::GameObject::Create("SceneTrace")->AddComponent<app::SceneTrace>(file);
    }
    json Read() const {
        std::ifstream in(path);
        // The false turns exceptions off: a missing, empty or cut-off file gives a discarded
        // value, which callers can check with is_discarded().
        return json::parse(in, nullptr, false);
    }
    // The result points into the given trace, so it is valid only until that object is reassigned;
    // null means no control has the name.
    static const json* Named(const json& trace, const std::string& name) {
        for (const json& c : trace["controls"])
            if (c["name"] == name) return &c;
        return nullptr;
    }
};

TEST_F(SceneTraceTest, FollowsThePagesAndTheBoard) {
    Trace(path);
    w.Advance(1.0);
    json trace = Read();
    ASSERT_FALSE(trace.is_discarded());
    EXPECT_EQ(trace["page"], "StartPage");
    const json* play = Named(trace, "PlayButton");
    ASSERT_NE(play, nullptr) << trace.dump();
    EXPECT_TRUE((*play)["reachable"].get<bool>());
    EXPECT_EQ((*play)["text"], "Play");
    EXPECT_TRUE(trace["tiles"].empty());
    EXPECT_FALSE(fs::exists(path + ".part"));

    // Both IDs count from zero and are set before PlayGame(), so the trace should report exactly
    // this mission and level.
    MissionManager::Instance()->MissionCurrentID = 0;
    MissionManager::Instance()->LevelCurrentID = 2;
    GameMgr::Instance()->PlayGame();
    w.Advance(1.0);
    trace = Read();
    EXPECT_EQ(trace["page"], "GamePage");
    EXPECT_EQ(trace["mission"], 0);
    EXPECT_EQ(trace["level"], 2);
    // Kept as a number because Trick() takes a pair off the board; the later check expects this
    // count less two.
    const size_t tiles = GameController::Instance()->cellItems.size();
    ASSERT_EQ(trace["tiles"].size(), tiles);
    EXPECT_EQ(trace["columns"], GameController::Instance()->width);
    EXPECT_EQ(trace["rows"], GameController::Instance()->height);
    for (const json& tile : trace["tiles"]) {
        EXPECT_TRUE(tile["reachable"].get<bool>()) << tile.dump();
        EXPECT_GE(tile["type"].get<int>(), 0);
        EXPECT_GE(tile["column"].get<int>(), 1) << "tiles sit inside the empty border";
    }

    GameController::Instance()->Trick();
    w.Step(2);
    EXPECT_EQ(Read()["tiles"].size(), tiles - 2) << "a removed pair leaves the trace at once";

    GameMgr::Instance()->PauseGame();
    w.Advance(1.0);
    trace = Read();
    EXPECT_EQ(trace["page"], "PausePage");
    for (const json& tile : trace["tiles"]) EXPECT_FALSE(tile["reachable"].get<bool>()) << "the pause card covers it";
}

TEST_F(SceneTraceTest, WritesOnlyWhenSomethingChanged) {
    Trace(path);
    w.Advance(1.0);
    ASSERT_TRUE(fs::exists(path));
    // With the file gone, its mere existence later proves a new write, with no need to compare
    // times or contents.
    fs::remove(path);
    w.Advance(0.5);
    EXPECT_FALSE(fs::exists(path)) << "a still scene was written again";
    UIManager::Instance()->ShowPage("MissionPage");
    w.Advance(1.0);
    EXPECT_EQ(Read()["page"], "MissionPage");
}

TEST_F(SceneTraceTest, AFileThatCannotBeWrittenWarnsOnceAndTheGameGoesOn) {
    // The "missing" directory is never created, so no file can be opened inside it.
    const std::string unwritable = (temp.path() / "missing" / "trace.json").string();
    Trace(unwritable);
    w.Advance(1.0);
    // The page change gives the trace something new to write, yet the warning count below must
    // stay at one.
    UIManager::Instance()->ShowPage("MissionPage");
    w.Advance(1.0);
    EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning, "Cannot write the scene trace to " + unwritable));
    EXPECT_EQ(UIManager::Instance()->GetCurrentPage(), "MissionPage");
}

// Only a regular file under the trace's name is replaced; a link there (or beside it, where a careless
// writer would put its half-written copy) never has its target written.
TEST_F(SceneTraceTest, NeverWritesThroughALinkOrOverAFifo) {
    const fs::path precious = temp.path() / "precious";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool written;  // the trace is written; else refused with one warning, what stands there kept
    };
    // Nothing reads the FIFO, so a plain blocking open for writing would hang the test instead of
    // failing it.
    const Case cases[] = {
        {"link beside the trace", [&](const fs::path& p) { fs::create_symlink(precious, p.string() + ".part"); }, true},
        {"link as the trace", [&](const fs::path& p) { fs::create_symlink(precious, p); }, false},
        {"FIFO as the trace", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        // The temporary stream truncates the file and closes at the end of the statement, so each
        // round starts with the full text on disk.
        std::ofstream(precious) << "keep me";
        const fs::path target = temp.path() / ("trace" + std::to_string(++round) + ".json");
        c.make(target);
        // symlink_status looks at the entry itself; status would follow the link and report the
        // regular file behind it.
        const auto typeBefore = fs::symlink_status(target).type();
        // The log keeps the warnings of earlier rounds, so only the difference counts.
        const int warningsBefore = w.log().Count(engine::LogLevel::Warning);
        Trace(target.string());
        // Rounds 1, 2 and 3 show MissionPage, StartPage and MissionPage, so each round moves to a
        // different page.
        UIManager::Instance()->ShowPage(round % 2 ? "MissionPage" : "StartPage");
        w.Advance(0.5);
        std::ifstream kept(precious);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << c.name;
        if (c.written) {
            EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular) << c.name;
            std::ifstream in(target);
            EXPECT_FALSE(json::parse(in, nullptr, false).is_discarded()) << c.name;
        } else {
            EXPECT_EQ(fs::symlink_status(target).type(), typeBefore) << c.name;
            EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), warningsBefore + 1) << c.name;
        }
        // Otherwise the old component would still be in the scene when the next round adds another
        // under the same name.
        if (engine::GameObject* trace = w.scene().Find("SceneTrace")) engine::Destroy(trace);
        w.Step(1);
    }
    for (const auto& entry : fs::directory_iterator(temp.path()))  // no temporary file is left behind
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST(TraceOption, TakesAFile) {
    const char* given[] = {"pawlinko", "--trace", "/tmp/t.json"};
    EXPECT_EQ(app::ParseOptions(3, given).options.trace, "/tmp/t.json");
    const char* bare[] = {"pawlinko", "--trace"};
    // The count of 2 ends the arguments right after the option; an empty string, tried next, is a
    // value that is present but refused with its own message.
    EXPECT_EQ(app::ParseOptions(2, bare).error, "--trace needs a value");
    const char* empty[] = {"pawlinko", "--trace", ""};
    EXPECT_EQ(app::ParseOptions(3, empty).error, "--trace needs a file name, not an empty text");
    EXPECT_NE(app::HelpText().find("--trace FILE"), std::string::npos);
}

}  // namespace
