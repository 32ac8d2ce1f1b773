// The object pool facility: reuse with old state, despawn delays on game time, and objects the pool
// never made.
#include "engine/pool.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/prefab.h"
#include "engine/time.h"
#include "engine/widgets/text.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

class Tile : public Component {
public:
    // Plain state that nothing resets, used to see whether a copy was reused.
    int type = 0;
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

// A missing text gives a readable word, so a failed comparison shows the cause instead of
// crashing.
std::string Label(const GameObject* go) {
    const Text* text = go->GetComponentInChildren<Text>();
    return text ? text->text : "(no label)";
}

class PoolTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    // The builder runs for each newly made copy, not for a reused one. That is how a test tells
    // them apart: "fresh" means the builder has just run.
    Prefab cell{"Cell", [](GameObject& root) {
                    root.AddComponent<Tile>();
                    GameObject::Create("label", &root)->AddComponent<Text>()->text = "fresh";
                }};
};

TEST_F(PoolTest, ASpawnedCopyComesBackWithItsOldState) {
    GameObject* first = ObjectPool::Spawn(cell, {10, 20, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->name, "Cell");
    EXPECT_FLOAT_EQ(first->position().x, 10.0f);
    // State is changed in three places: a component field, a child's text and the scale. Of the
    // transform, Spawn sets the position anew, but the scale stays at 0.5.
    first->GetComponent<Tile>()->type = 7;
    Text* label = first->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    label->text = "used";
    first->transform.localScale = {0.5f, 0.5f, 1};

    // With a delay of 0 the copy goes back within the call, without a frame.
    ObjectPool::Despawn(first, 0.0f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(ObjectPool::FreeCount(cell), 1);

    GameObject* again = ObjectPool::Spawn(cell, {-5, 0, 0});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_FLOAT_EQ(again->position().x, -5.0f);
    EXPECT_EQ(again->GetComponent<Tile>()->type, 7);
    EXPECT_EQ(Label(again), "used");
    EXPECT_FLOAT_EQ(again->transform.localScale.x, 0.5f);
    // Once when the copy was built and once when it was taken out again.
    EXPECT_EQ(again->GetComponent<Tile>()->enables, 2);
    EXPECT_EQ(ObjectPool::FreeCount(cell), 0);

    GameObject* second = ObjectPool::Spawn(cell);  // none free: a new copy
    EXPECT_NE(second, first);
    EXPECT_EQ(Label(second), "fresh");
}

// A removed pair's tiles go back with a delay of 0.2 s and stay visible and active until then.
TEST_F(PoolTest, DespawnWithADelayKeepsTheCopyActiveForThatLong) {
    GameObject* tile = ObjectPool::Spawn(cell);
    w.Step();
    ObjectPool::Despawn(tile, 0.2f);
    // At 1/60 s a frame, 0.2 s is 12 frames. After 11 the copy is still out, and the twelfth
    // returns it.
    w.Step(11);
    EXPECT_TRUE(tile->activeSelf());
    EXPECT_EQ(ObjectPool::FreeCount(cell), 0);
    w.Step(1);
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_EQ(ObjectPool::FreeCount(cell), 1);
}

TEST_F(PoolTest, DespawnDelayCountsGameTime) {
    GameObject* tile = ObjectPool::Spawn(cell);
    ObjectPool::Despawn(tile, 0.2f);
    // Set while the delay is already running. The 100 frames at scale 0 use up none of it, so the
    // full 12 frames are still needed afterwards.
    Time::SetTimeScale(0.0f);
    w.Step(100);
    EXPECT_TRUE(tile->activeSelf());
    Time::SetTimeScale(1.0f);
    w.Step(12);
    EXPECT_FALSE(tile->activeSelf());
}

TEST_F(PoolTest, DespawningAnObjectThePoolNeverMadeDestroysIt) {
    // Built from the pool's own template but not by the pool. What counts is who made the copy,
    // not what it was made from.
    GameObject* stranger = Instantiate(cell);
    Ref<GameObject> ref(stranger);
    ObjectPool::Despawn(stranger, 5.0f);  // whatever the delay
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectPool::FreeCount(cell), 0);

    // Inside a frame it goes at the end of that frame.
    struct Despawner : Component {
        // A handle and not a bare pointer, so that Update can tell in later frames that the target
        // is gone.
        Ref<GameObject> target;
        bool sawItAlive = false;
        void Update() override {
            if (!target) return;
            ObjectPool::Despawn(target.get(), 0.2f);
            // Read right after the call: inside a frame the object outlives the despawn until the
            // frame ends.
            sawItAlive = static_cast<bool>(target);
        }
    };
    Ref<GameObject> plain(GameObject::Create("plain"));
    auto* d = GameObject::Create("d")->AddComponent<Despawner>();
    d->target = plain;
    w.Step();
    EXPECT_TRUE(d->sawItAlive);
    EXPECT_FALSE(plain);
}

TEST_F(PoolTest, DespawningNothingOrADestroyedCopyDoesNothing) {
    ObjectPool::Despawn(nullptr, 0.0f);
    GameObject* tile = ObjectPool::Spawn(cell);
    ObjectPool::Despawn(tile, 0.2f);
    // Destroyed while its return is still pending. The 20 frames run past the 12 of the delay, and
    // the late return must not put a dead object on the free list.
    Destroy(tile);
    w.Step(20);
    EXPECT_EQ(ObjectPool::FreeCount(cell), 0);
    GameObject* fresh = ObjectPool::Spawn(cell);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(PoolTest, AnInactiveTemplateStillSpawnsAnActiveCopy) {
    // A copy of the template with the same builder, so the test changes only the flag.
    Prefab hidden = cell;
    hidden.active = false;
    GameObject* copy = ObjectPool::Spawn(hidden);
    EXPECT_TRUE(copy->activeInHierarchy());
    GameObject* plain = Instantiate(hidden);
    EXPECT_FALSE(plain->activeSelf());  // a plain copy keeps the template's flag
}

}  // namespace
