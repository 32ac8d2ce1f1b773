// The mission and level pages: pages of 12 level tiles rebuilt at every showing, the scroll to the page of
// the open level, the tiles' looks by grade, mission tiles with their locks and stars, and starting a
// level with a real tap only when that level exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_picker.h"
#include "play/play_fixture.h"
#include "progress/level_item.h"
#include "progress/level_panel.h"
#include "progress/mission_item.h"

namespace {

using engine::GameObject;

// Lays a page's tiles out in 3 columns of 4 rows, 300 units apart, as the game's page template does.
class TestGrid : public engine::Component {
protected:
    // Child i goes to column i % 3 and row i / 3, so child 4 lands at (0, 150) and the twelfth at
    // (300, -450). Tiles are 250 wide on a 300 step, so neighbours don't overlap and a tap on one
    // tile's centre can't hit another. The places are set in Update, so new tiles sit in their
    // grid places only after a frame has run.
    void Update() override {
        int i = 0;
        for (GameObject* child : gameObject()->children()) {
            child->transform.localPosition = {-300.0f + 300.0f * static_cast<float>(i % 3),
                                              450.0f - 300.0f * static_cast<float>(i / 3), 0};
            ++i;
        }
    }
};

// Shared by the tile prefab and the expectations, so the grade test can compare a tile's
// background with these same references.
engine::SpriteRef kLock = engine::Sprite::Make("lock");
engine::SpriteRef kCurrent = engine::Sprite::Make("current");
engine::SpriteRef kPass = engine::Sprite::Make("pass");

// A page is 1080 wide, the same as the picker's view, so the content rests at x = 0 for page 0 and
// at x = -1080 for page 1. The ScrollPickerItem is what makes a page show up in Items(), which
// Pages() and Tiles() rely on.
std::shared_ptr<engine::Prefab> PagePrefab() {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "Page";
    prefab->build = [](GameObject& root) {
        root.transform.sizeDelta = {1080, 1300};
        root.AddComponent<engine::ScrollPickerItem>();
        root.AddComponent<TestGrid>();
    };
    return prefab;
}

// Builds a tile with the parts that LevelItem is given: a face, three pictures, a number and three
// star objects. The item's colours are left at their defaults, which the grade test reads from a
// LevelItem of its own.
std::shared_ptr<engine::Prefab> TilePrefab() {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "Tile";
    prefab->build = [](GameObject& root) {
        root.transform.sizeDelta = {250, 250};
        auto* face = root.AddComponent<engine::Image>();
        auto* button = root.AddComponent<engine::Button>();
        auto* item = root.AddComponent<LevelItem>();
        item->imageBG = face;
        item->lockImage = kLock;
        item->currentImage = kCurrent;
        item->passImage = kPass;
        item->levelText = GameObject::Create("Number", &root)->AddComponent<engine::Text>();
        item->start1 = GameObject::Create("Star1", &root);
        item->start2 = GameObject::Create("Star2", &root);
        item->start3 = GameObject::Create("Star3", &root);
        // The listener holds an engine::Ref and tests it before the call, as the grids are torn
        // down and rebuilt during a test.
        button->onClick.AddListener([item = engine::Ref<LevelItem>(item)] {
            if (item) item->OnClick();
        });
    };
    return prefab;
}

// Levels of a mission as a catalogue lists them (any count, not only multiples of seven).
Mission MissionOf(int id, int levels) {
    Mission m;
    m.ID = id;
    // IDs run from 0 and equal the position in the list, so a level's ID, its saved state and its
    // argument to Tile() are the same number. The 4 x 4 size is what the countdown expectation of
    // 32 is worked out from.
    for (int i = 0; i < levels; ++i) {
        Level l;
        l.MissionID = id;
        l.ID = i;
        l.width = 4;
        l.height = 4;
        m.levels.push_back(l);
    }
    return m;
}

// Adds a picker and a LevelPanel to the level page that PlayFixture's scene already has, then
// shows pages through the page manager and taps tiles through the world. Saved grades must be
// written before the page is shown, since the tiles take them up when the grid is built.
class SelectionScreens : public play_test::PlayFixture {
protected:
    // The base SetUp must run first, since the scene and the mission manager used below come from
    // it.
    void SetUp() override {
        PlayFixture::SetUp();
        GameObject* panel = w.scene().Find("LevelPagePanel");
        GameObject* view = GameObject::Create("Picker", panel);
        view->transform.sizeDelta = {1080, 1300};
        view->AddComponent<engine::Image>();
        picker = view->AddComponent<engine::ScrollPicker>();
        picker->content = GameObject::Create("Content", view);
        grid = panel->AddComponent<LevelPanel>();
        grid->picker = picker;
        grid->pageLevel = PagePrefab();
        grid->levelItem = TilePrefab();
        // The sizes are picked for their page counts and star totals: 21 levels make pages of 12
        // and 9 and at most 63 stars, 24 levels make two full pages and at most 72 stars.
        missions->Missions = {MissionOf(0, 21), MissionOf(1, 24), MissionOf(2, 21)};
    }

    // The level page as the page manager brings it up, one frame later.
    void OpenLevels(int mission) {
        // The mission is set before the page comes up, because the grid is built for the mission
        // current at that moment. Going through ShopPage first means LevelPage is newly shown even
        // if it was already the current page, so a second call rebuilds the grid. The step then
        // lets TestGrid place the tiles.
        missions->MissionCurrentID = mission;
        ui->ShowPage("ShopPage");
        ui->ShowPage("LevelPage");
        w.Step();
    }
    std::vector<engine::ScrollPickerItem*> Pages() const { return picker->Items(); }
    // There is no bounds check: the page must exist, so tests compare the page count with ASSERT
    // before they index.
    std::vector<LevelItem*> Tiles(int page) const {
        return Pages()[static_cast<size_t>(page)]->gameObject()->GetComponentsInChildren<LevelItem>();
    }
    // Level 15 is on page 15 / 12 = 1 in slot 15 % 12 = 3. Look the tile up again after each
    // showing, as the rebuilt grid holds new tiles.
    LevelItem* Tile(int level) const { return Tiles(level / 12)[static_cast<size_t>(level % 12)]; }
    float ContentX() const { return picker->content->transform.localPosition.x; }
    // Gives levels 0 to throughLevel two stars and opens the one after. Complete(0, 14) leaves
    // level 15 open, which is on the second page. SaveLevelState takes the level before the
    // mission, while this helper takes the mission first.
    static void Complete(int mission, int throughLevel) {
        for (int l = 0; l <= throughLevel; ++l)
            MissionManager::Instance()->SaveLevelState(l, mission, LevelState::IsTwoStar);
        MissionManager::Instance()->SaveLevelState(throughLevel + 1, mission, LevelState::IsOpen);
    }

    engine::ScrollPicker* picker = nullptr;
    LevelPanel* grid = nullptr;
};

// The missions are opened one after another in the same world, so pages left over from the
// previous mission would show up in the next count.
TEST_F(SelectionScreens, LevelsComeTwelveToAPageWithoutAnEmptyLastPage) {
    struct Case {
        int mission;
        std::vector<size_t> tiles;
    };
    // Exactly 12 levels is the edge case: one full page, with no empty second page behind it.
    missions->Missions.push_back(MissionOf(3, 12));
    for (const Case& c : {Case{0, {12, 9}}, Case{1, {12, 12}}, Case{3, {12}}}) {
        OpenLevels(c.mission);
        // An ASSERT, because Tiles() below indexes the pages without a check.
        ASSERT_EQ(Pages().size(), c.tiles.size()) << "mission " << c.mission;
        for (size_t p = 0; p < c.tiles.size(); ++p) EXPECT_EQ(Tiles(static_cast<int>(p)).size(), c.tiles[p]);
        EXPECT_EQ(grid->currentMission, c.mission);
    }
    w.Step();  // the earlier builds' pages are gone, not hidden
    // Mission 3 was opened last and has one page, so a second child here would be a leftover from
    // mission 0 or 1.
    EXPECT_EQ(picker->content->children().size(), 1u);
}

// Index 7 is past the three missions of the catalogue. The grid must still build a page and keep
// the picker active instead of failing on the lookup.
TEST_F(SelectionScreens, AMissionWithoutLevelsGetsOneEmptyPage) {
    OpenLevels(7);
    ASSERT_EQ(Pages().size(), 1u);
    EXPECT_TRUE(Tiles(0).empty());
    EXPECT_TRUE(picker->gameObject()->activeSelf());
}

TEST_F(SelectionScreens, TheGridScrollsToThePageOfTheOpenLevelAfterAHundredthOfASecond) {
    // Level 15 becomes the open one, so the target is page 1 and the content must travel from 0 to
    // -1080.
    Complete(0, 14);
    // The pages are shown by hand, since OpenLevels runs a frame and the state before the first
    // frame has to be read here.
    missions->MissionCurrentID = 0;
    ui->ShowPage("ShopPage");
    ui->ShowPage("LevelPage");
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_FALSE(picker->snapping());
    w.Step();  // the wait is not over within the frame that built the grid
    w.Step();
    EXPECT_TRUE(picker->snapping());  // animated, not a jump
    // A value above -1080 means the content has not arrived yet, which tells an animated scroll
    // from a jump.
    EXPECT_GT(ContentX(), -1080.0f);
    w.Advance(0.5);
    EXPECT_FLOAT_EQ(ContentX(), -1080.0f);
    EXPECT_EQ(picker->currentItem(), 1);

    // Shown again, the grid starts from the first page and scrolls once more.
    OpenLevels(0);
    // One frame has passed since this showing. The content is back at 0 although it stood at -1080
    // before, so the rebuild resets the position.
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    w.Advance(0.5);
    EXPECT_FLOAT_EQ(ContentX(), -1080.0f);
}

// With no level in the open state there is no page to scroll to.
TEST_F(SelectionScreens, WithEveryLevelCompletedTheGridStaysOnTheFirstPage) {
    // Written out as a loop because Complete(0, 20) would also save level 21 as open, one past the
    // mission's last.
    for (int l = 0; l < 21; ++l) missions->SaveLevelState(l, 0, LevelState::IsThreeStar);
    OpenLevels(0);
    // The same half second is enough for the whole scroll in the test above, so a content still at
    // 0 means that no scroll was started.
    w.Advance(0.5);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_FALSE(picker->snapping());
}

// The label is the level's index plus one. The three tiles cover a padded digit, two digits as
// they are, and three digits that must not be cut. Level 99 is in slot 3 of page 8.
TEST_F(SelectionScreens, LevelNumbersHaveAtLeastTwoDigits) {
    missions->Missions[0] = MissionOf(0, 100);
    OpenLevels(0);
    EXPECT_EQ(Tile(0)->levelText->text, "01");
    EXPECT_EQ(Tile(11)->levelText->text, "12");
    EXPECT_EQ(Tile(99)->levelText->text, "100");
}

// Each stored grade gives its background, text colour and stars.
TEST_F(SelectionScreens, ATileShowsItsLevelsGrade) {
    struct Case {
        int stored;
        engine::SpriteRef background;
        engine::Color color;
        int stars;
    };
    // Not attached to an object; it is here just for its default colours, which the tiles from the
    // prefab share.
    const LevelItem colours;
    const engine::Color lock = engine::Color::FromBytes(240, 240, 240);
    const engine::Color pass = engine::Color::FromBytes(107, 242, 209);
    const engine::Color current = engine::Color::FromBytes(166, 255, 230);
    EXPECT_EQ(colours.lockColor, lock);
    EXPECT_EQ(colours.passColor, pass);
    EXPECT_EQ(colours.currentColor, current);
    // Columns are stored value, background, text colour and stars. From 2 to 4 the star count is
    // the value less one. The value 9 has to give no background and no stars, but still the pass
    // colour.
    const Case cases[] = {
        {0, kLock, lock, 0}, {1, kCurrent, current, 0}, {2, kPass, pass, 1},
        {3, kPass, pass, 2}, {4, kPass, pass, 3},       {9, nullptr, pass, 0},  // a value no grade has
    };
    for (const Case& c : cases) {
        // The number is written straight to the prefs so that a value outside the grades can be
        // stored too. LevelKey takes the mission first: this is level 5 of mission 0.
        engine::Prefs::SetInt(MissionManager::LevelKey(0, 5), c.stored);
        OpenLevels(0);
        // Fetched after OpenLevels inside the loop, as each round builds new tiles and a pointer
        // from the round before would be stale.
        LevelItem* tile = Tile(5);
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(static_cast<int>(tile->levelState), c.stored);
        EXPECT_EQ(tile->imageBG->overrideSprite, c.background);
        EXPECT_EQ(tile->levelText->color, c.color);
        EXPECT_TRUE(tile->levelText->gameObject()->activeSelf());
        // Stars add up from the left: two stars light Star1 and Star2 and leave Star3 off.
        EXPECT_EQ(tile->start1->activeSelf(), c.stars >= 1);
        EXPECT_EQ(tile->start2->activeSelf(), c.stars >= 2);
        EXPECT_EQ(tile->start3->activeSelf(), c.stars >= 3);
    }
}

// Nothing is saved for level 3, so its tile is locked. The page, the play flag and the current
// level must all stay as they were.
TEST_F(SelectionScreens, TappingALockedTileDoesNothing) {
    OpenLevels(0);
    w.Tap(Tile(3)->gameObject());
    EXPECT_EQ(ui->GetCurrentPage(), "LevelPage");
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(missions->LevelCurrentID, 0);
}

TEST_F(SelectionScreens, TappingAnOpenTileStartsItsLevel) {
    // Levels 0 to 2 of mission 1 are done and level 3 is open, so tile 3 may be started.
    Complete(1, 2);
    OpenLevels(1);
    // A leftover score, so that the zero expected below proves that starting a level resets it.
    mgr->scoreTotal = 70;
    w.Tap(Tile(3)->gameObject());
    EXPECT_EQ(ui->GetCurrentPage(), "GamePage");
    EXPECT_TRUE(mgr->isPlay);
    EXPECT_EQ(missions->LevelCurrentID, 3);
    EXPECT_EQ(mgr->levelIndex, 3);
    EXPECT_EQ(mgr->scoreTotal, 0);
    // The countdown is two seconds for each cell: 16 cells give 32.
    EXPECT_FLOAT_EQ(mgr->timePlay, 4 * 4 * 2.0f);

    // A completed level starts again too.
    board->GoHome();
    // The frame lets the page settle before the next tap, and Tile(1) is looked up afresh after
    // it.
    w.Step();
    w.Tap(Tile(1)->gameObject());
    EXPECT_EQ(missions->LevelCurrentID, 1);
    EXPECT_TRUE(mgr->isPlay);
}

// The catalogue changed since the grid was built (or the current mission points past it): the tile's
// level no longer exists, so nothing starts and no countdown runs.
TEST_F(SelectionScreens, ATileOfALevelThatNoLongerExistsStartsNoCountdown) {
    // Level 15 is open, so the tap below can't be refused because of a lock; what stops it is the
    // missing level.
    Complete(0, 14);
    OpenLevels(0);
    LevelItem* tile = Tile(15);
    // The built grid still has its 21 tiles while the mission now has 7 levels, so tile 15 points
    // past the end.
    missions->Missions[0] = MissionOf(0, 7);
    missions->LevelCurrentID = 4;
    w.Tap(tile->gameObject());
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(missions->LevelCurrentID, 4);  // the current level stays one that exists
    EXPECT_EQ(ui->GetCurrentPage(), "LevelPage");
    // The message counts from one: index 15 of mission 0 reads as level 16 of mission 1.
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning, "Level 16 of mission 1 is not in the catalogue"));
    // A second of game time would bring out a start that was merely delayed.
    w.Advance(1.0);
    EXPECT_FALSE(mgr->isPlay);

    ui->ShowPage("LevelPage");
    // Changed after the page is shown, so tile 0 itself is of a completed level and what's missing
    // is the mission, 9 being past the catalogue.
    missions->MissionCurrentID = 9;
    w.Tap(Tile(0)->gameObject());
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelPage");
}

// ---- mission tiles --------------------------------------------------------------------------------------

class MissionTiles : public SelectionScreens {
protected:
    // The lock and animal pointers are null for a tile made without pictures, so tests using that
    // variant must not follow them.
    struct TileObjects {
        MissionItem* item;
        GameObject* lock;
        GameObject* animal;
    };
    // Tiles are stacked 150 units apart and are 130 high, so a tap on one can't reach the next;
    // mission 2 sits at y = 300.
    TileObjects MakeTile(int missionId, bool withPictures = true) {
        GameObject* panel = w.scene().Find("ShopPagePanel");
        GameObject* object = GameObject::Create("Mission" + std::to_string(missionId), panel);
        object->transform.sizeDelta = {900, 130};
        object->transform.localPosition = {0, 600.0f - 150.0f * static_cast<float>(missionId), 0};
        // Kept inactive while it is put together and switched on as the last step, so the item is
        // first shown with its mission ID, texts and pictures already in place. Activating it
        // earlier could make it read its state with the default ID.
        object->SetActive(false);
        object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        auto* item = object->AddComponent<MissionItem>();
        item->MissionID = missionId;
        item->starText = GameObject::Create("Stars", object)->AddComponent<engine::Text>();
        item->lockText = GameObject::Create("LockText", object)->AddComponent<engine::Text>();
        TileObjects out{item, nullptr, nullptr};
        if (withPictures) {
            out.lock = GameObject::Create("Lock", object);
            out.animal = GameObject::Create("Animal", object);
            item->lockObject = out.lock;
            item->animalObject = out.animal;
        }
        button->onClick.AddListener([item = engine::Ref<MissionItem>(item)] {
            if (item) item->OnPressMissionItem();
        });
        object->SetActive(true);
        return out;
    }
    // The mission page is brought up before a tile is made, as the tiles go under its panel and
    // have to be visible to be tapped.
    void SetUp() override {
        SelectionScreens::SetUp();
        ui->ShowPage("ShopPage");
        w.Step();
    }
};

TEST_F(MissionTiles, ALockedMissionShowsItsLockAndDoesNothingWhenTapped) {
    TileObjects tile = MakeTile(2);
    EXPECT_EQ(tile.item->starText->text, "");  // read at the end of the frame it is shown in
    w.Step();
    EXPECT_EQ(tile.item->missionState, MissionState::IsLock);
    EXPECT_TRUE(tile.lock->activeSelf());
    EXPECT_TRUE(tile.item->lockText->gameObject()->activeSelf());
    EXPECT_FALSE(tile.animal->activeSelf());
    // Stars are counted against three for each level: 21 levels give 63, even while the mission is
    // locked.
    EXPECT_EQ(tile.item->starText->text, "0/63");
    w.Tap(tile.item->gameObject());
    EXPECT_EQ(ui->GetCurrentPage(), "ShopPage");
    EXPECT_EQ(missions->MissionCurrentID, 0);
}

TEST_F(MissionTiles, TheFirstTwoMissionsAreAlwaysOpen) {
    TileObjects first = MakeTile(0);
    TileObjects second = MakeTile(1);
    // Saved after the tile was made but before the frame ends, so it still counts: the tile shows
    // 3 of 24 x 3 = 72.
    missions->SaveLevelState(0, 1, LevelState::IsThreeStar);
    w.Step();
    for (const TileObjects& t : {first, second}) {
        EXPECT_EQ(t.item->missionState, MissionState::IsOpen);
        EXPECT_FALSE(t.lock->activeSelf());
        EXPECT_FALSE(t.item->lockText->gameObject()->activeSelf());
        EXPECT_TRUE(t.animal->activeSelf());
    }
    EXPECT_EQ(second.item->starText->text, "3/72");
    w.Tap(second.item->gameObject());
    EXPECT_EQ(ui->GetCurrentPage(), "LevelPage");
    EXPECT_EQ(missions->MissionCurrentID, 1);
}

TEST_F(MissionTiles, ATileRereadsItsStateEachTimeItIsShown) {
    TileObjects tile = MakeTile(2);
    w.Step();
    // Saving alone isn't what refreshes the tile; hiding and showing it below makes it read the
    // new state.
    missions->SaveMissionState(2, MissionState::IsClear);
    tile.item->gameObject()->SetActive(false);
    tile.item->gameObject()->SetActive(true);
    w.Step();
    EXPECT_EQ(tile.item->missionState, MissionState::IsClear);
    EXPECT_FALSE(tile.lock->activeSelf());
    // A cleared mission hides the animal as well as the lock, unlike an open one, which shows the
    // animal.
    EXPECT_FALSE(tile.animal->activeSelf());
}

TEST_F(MissionTiles, ATileWithoutPicturesStillShowsItsStars) {
    TileObjects tile = MakeTile(0, false);
    w.Step();
    EXPECT_EQ(tile.item->starText->text, "0/63");
    EXPECT_TRUE(tile.item->lockText->gameObject()->activeSelf());  // its lock text follows the lock picture
}

// Missions 0 and 1 read as open even when the catalogue lacks them: such a tile has no levels to show.
TEST_F(MissionTiles, AMissionBeyondTheCatalogueShowsNoStarsAndOpensNothing) {
    // Only mission 0 is left, so index 1 is the first one past the end.
    missions->Missions.resize(1);
    TileObjects tile = MakeTile(1);
    w.Step();
    // The text stays empty instead of showing a count out of zero.
    EXPECT_EQ(tile.item->starText->text, "");
    w.Tap(tile.item->gameObject());
    EXPECT_EQ(ui->GetCurrentPage(), "ShopPage");
    EXPECT_EQ(missions->MissionCurrentID, 0);
}

}  // namespace
