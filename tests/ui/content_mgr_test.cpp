// The named object pool: lookup by name, reuse of returned copies, delayed and immediate returns.
#include "ui/content_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/pool.h"
#include "engine/widgets/text.h"
#include "support/headless_world.h"

namespace {

// Checks a pool that hands out copies of prefabs by name and takes them back at once or after a
// delay. Each prefab writes its own label into a Text, so a test can tell which entry a copy came
// from. The fixture registers its entries anew for each test, and delays pass only as the world is
// stepped.
std::shared_ptr<engine::Prefab> Labelled(const std::string& text) {
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "Item";
    prefab->build = [text](engine::GameObject& root) { root.AddComponent<engine::Text>()->text = text; };
    return prefab;
}

class ContentMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = engine::GameObject::Create("ContentMgr")->AddComponent<ContentMgr>();
        first = Labelled("first");
        second = Labelled("second");
        // Two entries share the name "Cell", and "Other" stands before them, so a lookup has to
        // match the name and then choose between duplicates.
        pool->contents = {{"Other", Labelled("other")}, {"Cell", first}, {"Cell", second}};
    }
    testing_support::HeadlessWorld w;
    ContentMgr* pool = nullptr;
    std::shared_ptr<engine::Prefab> first, second;
};

TEST_F(ContentMgrTest, TheFirstEntryOfANameIsUsed) {
    auto* text = pool->GetItem<engine::Text>("Cell");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "first");
    // The label could be copied or changed; this ties the copy to the prefab object itself.
    EXPECT_EQ(text->gameObject()->pooledFrom(), first.get());
}

TEST_F(ContentMgrTest, UnknownNamesGiveNothing) {
    EXPECT_EQ(pool->GetItem("cell"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(pool->GetItem<engine::Text>("Missing"), nullptr);
}

TEST_F(ContentMgrTest, AReturnedCopyComesBackActiveWithItsState) {
    engine::GameObject* go = pool->GetItem("Cell");
    go->GetComponent<engine::Text>()->text = "changed";
    pool->Despaw(go, 0.0f);
    EXPECT_FALSE(go->activeSelf());
    engine::GameObject* again = pool->GetItem("Cell");
    EXPECT_EQ(again, go);
    EXPECT_TRUE(again->activeSelf());
    // The prefab's build would have written "first" again, so reuse does not rebuild: whoever
    // takes a copy must set what it relies on.
    EXPECT_EQ(again->GetComponent<engine::Text>()->text, "changed");
}

TEST_F(ContentMgrTest, ADelayedReturnStaysVisibleUntilItsTime) {
    engine::GameObject* go = pool->GetItem("Cell");
    pool->Despaw(go, 0.2f);
    // 0.15 s is 9 frames, short of the 12 that make 0.2 s; the 6 frames of the next advance bring
    // it to 15.
    w.Advance(0.15);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(engine::ObjectPool::FreeCount(*first), 0);
    w.Advance(0.1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(engine::ObjectPool::FreeCount(*first), 1);
}

TEST_F(ContentMgrTest, AnObjectThePoolNeverMadeIsDestroyedAtOnce) {
    // The Ref turns false once its object is destroyed, so it can still be tested afterwards,
    // unlike a raw pointer.
    engine::Ref<engine::GameObject> stranger = engine::GameObject::Create("Stranger");
    // One frame follows, far less than the 5 s passed here, so the delay does not hold for a
    // stranger.
    pool->Despaw(stranger.get(), 5.0f);
    w.Step(1);
    EXPECT_FALSE(stranger);
    pool->Despaw(nullptr, 0.0f);  // absent: nothing happens
}

TEST_F(ContentMgrTest, PositionedFormsPlaceTheCopyAndRememberIt) {
    engine::GameObject* go = pool->GetItem("Cell", engine::Vec3(30, -40, 0), 45.0f);
    EXPECT_EQ(pool->zObj.get(), go);
    EXPECT_EQ(go->position(), engine::Vec3(30, -40, 0));
    EXPECT_FLOAT_EQ(go->transform.localRotation, 45.0f);
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform.localPosition = engine::Vec3(100, 0, 0);
    auto* text = pool->GetItem<engine::Text>("Other", parent, engine::Vec3(10, 10, 0));
    EXPECT_EQ(text->gameObject()->parent(), parent);
    // The position is not an offset from the parent, which stands at x = 100: that would have
    // given (110, 10, 0).
    EXPECT_EQ(text->gameObject()->position(), engine::Vec3(10, 10, 0));
}

}  // namespace
