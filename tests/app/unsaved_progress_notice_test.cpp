// The notice that progress cannot be kept, in the real scene played headless over the desktop store: it
// shows once a run, at the first write the store could not keep, and never while every write is kept.
#include "app/scene/unsaved_progress_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scene/notice_toast.h"
#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "platform/desktop/sqlite_prefs.h"
#include "progress/game_data_mgr.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "support/temp_dir.h"
#include "ui/event_dispatcher.h"

namespace {

using testing_support::HeadlessWorld;

// What the notice shows now, or nothing.
std::string Notice(HeadlessWorld& w) {
    engine::GameObject* box = w.scene().Find("NoticeBox");
    if (!box || !box->activeInHierarchy()) return "";
    return w.scene().Find("NoticeText")->GetComponent<engine::Text>()->text;
}

class UnsavedProgressNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        // A store of a player who has played before, so the start writes nothing new.
        desktop::SqlitePrefs earlier(temp.path().string());
        ASSERT_TRUE(earlier.persistent());
        HeadlessWorld first(1, &earlier);
        EventDispatcher::ClearAllListener();
        testing_support::BuildShippedScene();
        first.Step(2);
        GameDataMgr::AddGold(100);
    }

    testing_support::TempDir temp{"pawlinko-unsaved"};
};

// The store cannot be written this run (here, the data folder could not be locked): the values are read
// and the game plays on them; the player's first gain that cannot be kept brings the notice, once.
TEST_F(UnsavedProgressNoticeTest, TheFirstGainThatCannotBeKeptShowsTheNoticeOnceARun) {
    desktop::SqlitePrefs store(temp.path().string(), desktop::SqlitePrefs::kBusyTimeoutMs,
                               "the data folder cannot be locked against a second copy of the game");
    ASSERT_FALSE(store.persistent());
    HeadlessWorld w(1, &store);
    EventDispatcher::ClearAllListener();
    testing_support::BuildShippedScene();
    w.Step(2);
    EXPECT_EQ(store.unkeptWrites(), 0);
    EXPECT_EQ(Notice(w), "");  // nothing lost yet: nothing to say

    const int gold = GameDataMgr::Gold();
    GameDataMgr::AddGold(30);
    EXPECT_EQ(GameDataMgr::Gold(), gold + 30);  // the run plays on what it earned
    w.Step(1);
    EXPECT_EQ(Notice(w), UnsavedProgressNotice::kText);
    w.Advance(NoticeToast::ShowSeconds + 0.1);
    EXPECT_EQ(Notice(w), "");

    GameDataMgr::AddGold(30);  // lost too, but the player has been told
    w.Step(2);
    EXPECT_EQ(Notice(w), "");
}

TEST_F(UnsavedProgressNoticeTest, AStoreThatKeepsEveryWriteNeverShowsIt) {
    desktop::SqlitePrefs store(temp.path().string());
    ASSERT_TRUE(store.persistent());
    HeadlessWorld w(1, &store);
    EventDispatcher::ClearAllListener();
    testing_support::BuildShippedScene();
    w.Step(2);
    GameDataMgr::AddGold(30);
    w.Step(2);
    EXPECT_EQ(Notice(w), "");
    EXPECT_EQ(store.unkeptWrites(), 0);
}

}  // namespace
