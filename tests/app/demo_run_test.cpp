// The headless demo as scripts/play runs it without a display: the real binary, its bot going from the
// start page through the mission and level pages, one line per level on the console, and a screenshot of
// every page it passes, none of them blank. And the bot itself in the headless world: it answers the
// dialog and tells where it is when nothing happens.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "app/demo_bot.h"
#include "app/scene/game_scene.h"
#include "app/scene/tile_pictures.h"
#include "engine/game_object.h"
#include "progress/catalogue_loader.h"
#include "support/headless_world.h"
#include "support/run_binary.h"
#include "support/shipped_scene.h"
#include "support/temp_dir.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

#ifdef PAWLINKO_HAS_SDL
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef PAWLINKO_HAS_SDL
// Hands back the program's output and passes its raw status out through the second argument. The
// qualified call matters: a plain RunBinary in here would find this two-argument wrapper and not
// the shared helper.
std::string RunBinary(const std::string& args, int& status) {
    const testing_support::ProgramRun run = testing_support::RunBinary(args);
    status = run.status;
    return run.output;
}

// How many distinct colours a PNG holds (a blank or single-colour picture has one); -1 when unreadable.
int DistinctColours(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the converted surface is checked, so a failed conversion does not leak the
    // loaded one.
    SDL_FreeSurface(loaded);
    if (!argb) return -1;
    std::set<Uint32> colours;
    // Samples every third pixel of every third row, so the result is a lower bound on the
    // picture's colours. The limit of 64 is tested only between rows, so the last row read can
    // take the count past it; a 270x480 frame gives at most 160 rows of 90 samples.
    for (int y = 0; y < argb->h && colours.size() < 64; y += 3) {
        // The pitch counts bytes and may include padding after the row's pixels, so the offset is
        // added to a byte pointer before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; x += 3) colours.insert(row[x]);
    }
    SDL_FreeSurface(argb);
    return static_cast<int>(colours.size());
}

TEST(HeadlessDemo, ClearsALevelTellsItAndPicturesEveryPageItPasses) {
    testing_support::TempDir temp("pawlinko-demo");
    const fs::path shots = temp.path() / "shots";
    fs::create_directories(shots);
    {
        std::FILE* old = std::fopen((shots / "099-OldPage.png").c_str(), "w");  // an earlier run's shot
        std::fclose(old);
        std::FILE* mine = std::fopen((shots / "notes.txt").c_str(), "w");  // not the demo's: kept
        std::fclose(mine);
    }
    int status = 0;
    const std::string out = RunBinary("--headless --demo --frames 900 --size 270x480 --seed 3 --data-dir " +
                                          (temp.path() / "data").string() + " --demo-shots " + shots.string(),
                                      status);
    // Zero here means both a normal exit and exit code 0.
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("Demo: a screenshot of each page goes to " + shots.string()), std::string::npos) << out;
    EXPECT_NE(out.find("Level 1 of Puppy Park (still): won, "), std::string::npos) << out;
    // The run has no --verbose, so the level's line must reach the console without the prefix that
    // the log file gives it further down.
    EXPECT_EQ(out.find("[info]"), std::string::npos) << "information lines belong in the log file:\n" << out;

    std::set<std::string> pages;
    for (const auto& entry : fs::directory_iterator(shots)) {
        const std::string name = entry.path().filename().string();
        if (name == "notes.txt") continue;
        EXPECT_NE(name, "099-OldPage.png") << "an earlier run's shot was left among the new ones";
        // Drops the four characters of number and dash in front and the four of ".png" behind:
        // "001-StartPage.png" has 17, so nine are kept from the fifth on, "StartPage".
        pages.insert(name.substr(4, name.size() - 8));
        // An unreadable picture fails here too, as it counts as -1.
        EXPECT_GT(DistinctColours(entry.path()), 8) << name << " is blank";
    }
    EXPECT_TRUE(fs::exists(shots / "notes.txt"));
    // The set folds repeated visits to a page into one entry, and pages outside this list are
    // allowed.
    for (const char* page : {"StartPage", "MissionPage", "LevelPage", "GamePage", "LevelCompleted"})
        EXPECT_EQ(pages.count(page), 1u) << "no screenshot of " << page;

    // The whole story, information lines included, is in the data folder's log.
    std::FILE* log = std::fopen((temp.path() / "data" / "pawlinko.log").c_str(), "r");
    ASSERT_NE(log, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, log)) text += buffer;
    std::fclose(log);
    EXPECT_NE(text.find("[info] Demo: Level 1 of Puppy Park (still): won, "), std::string::npos) << text;
}

TEST(HeadlessDemo, VerboseShowsInformationLinesOnTheConsole) {
    testing_support::TempDir temp("pawlinko-demo");
    int status = 0;
    const std::string out = RunBinary("--headless --frames 30 --verbose --data-dir " + temp.path().string(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[info] Pawlinko "), std::string::npos) << out;
}
#endif

// A headless world with the shipped scene and a bot in it. Time moves only when a test steps or
// advances the world, so each test decides how long the bot has to act.
class DemoBotTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    DemoBot* bot = nullptr;

    void SetUp() override {
        testing_support::BuildShippedScene();
        bot = engine::GameObject::Create("DemoBot")->AddComponent<DemoBot>();
        bot->report = [this](const std::string& line) { lines.push_back(line); };
        w.Step(1);
    }
    std::vector<std::string> lines;
};

TEST_F(DemoBotTest, AnswersMessagesWithOkAndOffersYesThenNo) {
    int yes = 0, no = 0, ok = 0;
    // The same offer is opened twice, so a different answer can only come from the bot's own
    // turn-taking.
    auto offer = [&] {
        DialogMessage::Instance()->OpenDialog(
            "More swaps?", "Watch a video?", "No", "Yes", [&] { ++yes; }, [&] { ++no; });
    };
    offer();
    // Two seconds for the bot to answer, so that one dialog is gone before the next one opens.
    w.Advance(2.0);
    offer();
    w.Advance(2.0);
    DialogMessage::Instance()->OpenDialog("Thanks", "Three swaps for you", [&] { ++ok; });
    w.Advance(2.0);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(DialogMessage::Instance()->isOpen());
    EXPECT_EQ(bot->dialogsAnswered(), 3);
}

TEST_F(DemoBotTest, SaysWhereItIsWhenNothingHappens) {
    bot->stuckSeconds = 3.0f;
    // Switched off while the page is arranged, so that it cannot press anything on the start page
    // in the meantime.
    bot->SetEnabled(false);
    w.Advance(1.0);
    UIManager::Instance()->ShowPage("WinPage");  // a page it has no move for once its button is gone
    if (engine::GameObject* home = w.scene().Find("HomeButton")) home->SetActive(false);
    bot->SetEnabled(true);
    // One second more than stuckSeconds, enough for the warning to come due.
    w.Advance(4.0);
    bool told = false;
    // A match at position 0 ties the line's beginning only; whatever the bot adds after the page's
    // name is left open.
    for (const auto& line : w.log().lines())
        told = told || (line.level == engine::LogLevel::Warning &&
                        line.text.rfind("Demo: nothing has happened for 3 s; it sees page WinPage", 0) == 0);
    EXPECT_TRUE(told);
}

TEST(DemoBotNames, LevelNamesCarryTheMissionAndHowTilesSlide) {
    testing_support::HeadlessWorld w;
    // The real catalogue from the source tree, so the names expected below follow
    // data/missions.json and change with it.
    CatalogueResult catalogue = CatalogueLoader::Load(PAWLINKO_SOURCE_DIR "/data/missions.json");
    ASSERT_TRUE(catalogue.ok());
    scene::SceneSetup setup;
    setup.catalogue = std::move(catalogue.missions);
    scene::BuildGameScene(setup);
    // Both arguments count from zero while the names count from one: (1, 13) is level 14 of the
    // second mission.
    EXPECT_EQ(DemoBot::LevelName(0, 0), "Level 1 of Puppy Park (still)");
    EXPECT_EQ(DemoBot::LevelName(0, 4), "Level 5 of Puppy Park (slides down)");
    EXPECT_EQ(DemoBot::LevelName(1, 13), "Level 14 of Kitten Garden (slides outwards)");
    // A mission beyond the catalogue still gets a name, made of its number, 99 + 1 = 100, with a
    // question mark for the slide.
    EXPECT_EQ(DemoBot::LevelName(99, 0), "Level 1 of mission 100 (?)");
}

}  // namespace
