// The component lifecycle the game is written against: callback order, Start before the first Update,
// activation, per-frame opt-in, and deferred destroys with handles that read empty afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "engine/widgets/image.h"
#include "support/headless_world.h"

using namespace engine;
using Calls = std::vector<std::string>;

namespace {

// Writes "tag:Callback" for every lifecycle call; hooks let a test act from inside a callback.
class Probe : public Component {
public:
    Probe(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    // Optional hooks, empty unless a test sets them. Each runs after its callback is noted, so
    // whatever the hook causes comes later in the list.
    std::function<void(Probe&)> onAwake, onUpdate, onDestroy;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    void Note(const char* what) { calls_->push_back(tag_ + ":" + what); }
    Calls* calls_;
    std::string tag_;
};

// Lifecycle calls without per-frame work.
class Quiet : public Component {
public:
    // It has no Update, which is what keeps it off the per-frame list. Its entries carry no tag.
    explicit Quiet(Calls* calls) : calls_(calls) {}

protected:
    void Awake() override { calls_->push_back("Awake"); }
    void Start() override { calls_->push_back("Start"); }

private:
    Calls* calls_;
};

// Per-frame work declared with the access the game's classes use.
class PrivateTicker : public Component {
    void Update() override { ++updates; }

public:
    int updates = 0;
};
class ProtectedTicker : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};
// Declares no Update itself. The inherited one must still put it on the per-frame list.
class DerivedTicker : public ProtectedTicker {};

// Destroys itself when it wakes, as a singleton's duplicate does.
class SelfDestroying : public Component {
public:
    int field = 0;
    // Static because the instance is gone by the time the test checks the count.
    static inline int updates = 0;

protected:
    // This runs inside AddComponent, before the caller has received the pointer.
    void Awake() override { Destroy(this); }
    void Update() override { ++updates; }
};

class LifecycleTest : public ::testing::Test {
protected:
    Scene& scene() { return w.scene(); }
    // Hands over the calls so far and leaves the list empty, so each expectation covers just what
    // happened since the last Take().
    Calls Take() {
        Calls out;
        out.swap(calls);
        return out;
    }
    Calls calls;  // before the world, which calls OnDestroy as it ends
    testing_support::HeadlessWorld w;
};

TEST_F(LifecycleTest, CallbacksComeInTheirOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>(&calls, "a");
    // Both calls come from inside AddComponent, with no frame run. Start waits for the next frame.
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable"}));
    w.Step();
    EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update"}));
    w.Step();
    EXPECT_EQ(Take(), (Calls{"a:Update"}));
    go->SetActive(false);
    // SetActive reports at once as well, before any frame.
    EXPECT_EQ(Take(), (Calls{"a:OnDisable"}));
    w.Step();
    EXPECT_EQ(Take(), Calls{});
    go->SetActive(true);
    w.Step();
    EXPECT_EQ(Take(), (Calls{"a:OnEnable", "a:Update"}));  // Awake and Start happen once only
    Destroy(go);
    w.Step();
    EXPECT_EQ(Take(), (Calls{"a:OnDisable", "a:OnDestroy"}));
}

// The child's own flag stays on. It is inactive through its parent, and that is enough to hold
// back Awake.
TEST_F(LifecycleTest, AnObjectInactiveAtCreationWakesAtItsFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>(&calls, "c");
    w.Step(3);
    EXPECT_EQ(Take(), Calls{});
    parent->SetActive(true);
    // Activating the parent wakes the child inside the call, while Start still waits for a frame.
    EXPECT_EQ(Take(), (Calls{"c:Awake", "c:OnEnable"}));
    w.Step();
    EXPECT_EQ(Take(), (Calls{"c:Start", "c:Update"}));
}

// OnDestroy pairs with Awake: a component that never woke has nothing to undo, so it hears neither
// OnDisable nor OnDestroy.
TEST_F(LifecycleTest, NeverAwokenComponentGetsNoDestroyCallback) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>(&calls, "a");
    Destroy(go);
    w.Step();
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(LifecycleTest, DisabledComponentWaitsWithStartUntilEnabled) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>(&calls, "a");
    // AddComponent has already woken and enabled the probe, which is why OnEnable and OnDisable
    // are both in the list. Only Start is still owed.
    p->SetEnabled(false);
    w.Step(2);
    EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    p->SetEnabled(true);
    w.Step();
    // OnEnable comes from SetEnabled itself, then the frame runs the pending Start ahead of the
    // first Update.
    EXPECT_EQ(Take(), (Calls{"a:OnEnable", "a:Start", "a:Update"}));
}

TEST_F(LifecycleTest, EveryStartRunsBeforeAnyUpdateInCreationOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>(&calls, "1");
    GameObject::Create("b")->AddComponent<Probe>(&calls, "2");
    // Added to the first object after the second object got its probe. The expected 1, 2, 3 shows
    // that the order follows the components' creation and not their grouping by object.
    go->AddComponent<Probe>(&calls, "3");
    Take();
    w.Step();
    EXPECT_EQ(Take(), (Calls{"1:Start", "2:Start", "3:Start", "1:Update", "2:Update", "3:Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>(&calls, "a");
    w.Step();
    Take();
    p->onUpdate = [this](Probe& self) {
        self.onUpdate = nullptr;
        self.gameObject()->AddComponent<Probe>(&calls, "late");
    };
    w.Step();
    // The newcomer wakes at once, in the middle of the frame, but gets neither Start nor Update in
    // it.
    EXPECT_EQ(Take(), (Calls{"a:Update", "late:Awake", "late:OnEnable"}));
    w.Step();
    // Its Start comes before the older component's Update, since the starts of a frame run ahead
    // of its updates.
    EXPECT_EQ(Take(), (Calls{"late:Start", "a:Update", "late:Update"}));
}

// A board of idle tiles must cost nothing per frame: only classes with Update join the per-frame list,
// whatever access they declare it with.
TEST_F(LifecycleTest, OnlyComponentsWithUpdateJoinThePerFrameList) {
    for (int i = 0; i < 200; ++i) {
        GameObject* tile = GameObject::Create("tile");
        tile->AddComponent<Image>();
        tile->AddComponent<Quiet>(&calls);
    }
    // Read without running a frame: membership is settled when the component is added.
    EXPECT_EQ(w.world().tickingCount(), 0u);

    GameObject* go = GameObject::Create("tickers");
    auto* a = go->AddComponent<PrivateTicker>();
    auto* b = go->AddComponent<ProtectedTicker>();
    auto* c = go->AddComponent<DerivedTicker>();
    EXPECT_EQ(w.world().tickingCount(), 3u);
    w.Step(2);
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(c->updates, 2);
    Destroy(go);
    w.Step();
    // Destroyed components leave the list again, so the count goes back to 0.
    EXPECT_EQ(w.world().tickingCount(), 0u);
}

TEST_F(LifecycleTest, DestroyRunsAtTheEndOfTheFrameAndTheHandleThenReadsEmpty) {
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>(&calls, "v");
    GameObject* child = GameObject::Create("child", victim);
    // The handles are taken while all are alive. The child is watched too, because destroying an
    // object takes its subtree along.
    Ref<GameObject> victimRef(victim), childRef(child);
    Ref<Probe> probeRef(victim->GetComponent<Probe>());

    // Created after the victim, so the victim's Update has already run in the frame in which the
    // killer destroys it.
    GameObject* killer = GameObject::Create("killer");
    Probe* k = killer->AddComponent<Probe>(&calls, "k");
    bool aliveAtEndOfFrame = false;
    // The values are passed as parameters, which are copied into the routine's own frame. Captures
    // would live in the temporary lambda and be gone after the first wait.
    k->StartRoutine([](Ref<GameObject> target, bool* alive) -> Routine {
        co_await NextFrame();  // frame 1
        co_await NextFrame();  // frame 2, in which the killer destroys the victim
        // This resumes after the updates of frame 2 but before the pending destroys are carried
        // out, so the target is still there with its request set.
        co_await EndOfFrame();
        *alive = static_cast<bool>(target) && target->destroyRequested();
    }(victimRef, &aliveAtEndOfFrame));
    w.Step();
    k->onUpdate = [victim](Probe& self) {
        self.onUpdate = nullptr;
        Destroy(victim);
        EXPECT_TRUE(victim->destroyRequested());
    };
    Take();
    w.Step();
    EXPECT_TRUE(aliveAtEndOfFrame);
    // The victim's two last calls follow all updates of the frame. The child has no probe, so it
    // adds no entry.
    EXPECT_EQ(Take(), (Calls{"v:Update", "k:Update", "v:OnDisable", "v:OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(victimRef, nullptr);
    EXPECT_EQ(scene().Find("victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("a");
    Probe* p = go->AddComponent<Probe>(&calls, "a");
    go->AddComponent<Probe>(&calls, "b");
    Ref<Probe> ref(p);
    Take();
    // Outside a frame the destroy is carried out within the call: the next two checks pass without
    // a Step().
    Destroy(p);
    EXPECT_EQ(Take(), (Calls{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    ASSERT_EQ(go->GetComponents<Probe>().size(), 1u);
    w.Step();
    // The second probe on the object was not disturbed and starts in the normal way.
    EXPECT_EQ(Take(), (Calls{"b:Start", "b:Update"}));
}

// A singleton's creation step destroys a duplicate from inside its Awake, while the scene is being built
// (outside a frame). The caller of AddComponent still holds the pointer, so it must stay valid until the
// frame runs, and the duplicate must never start.
TEST_F(LifecycleTest, DestroyFromAwakeOutsideAFrameKeepsTheComponentUntilTheFrame) {
    GameObject* go = GameObject::Create("dup");
    auto* s = go->AddComponent<SelfDestroying>();
    s->field = 5;  // the builder goes on configuring what it added
    EXPECT_TRUE(s->destroyRequested());
    // A component that is waiting to be destroyed is still listed on its object.
    EXPECT_EQ(go->GetComponents<SelfDestroying>().size(), 1u);
    Ref<SelfDestroying> ref(s);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(go->GetComponents<SelfDestroying>().empty());
    EXPECT_EQ(SelfDestroying::updates, 0);
}

TEST_F(LifecycleTest, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* shown = GameObject::Create("shown", root);
    GameObject* hidden = GameObject::Create("hidden", root);
    GameObject* deep = GameObject::Create("deep", hidden);
    for (GameObject* go : {root, shown, hidden, deep}) go->AddComponent<Image>();
    hidden->SetActive(false);
    // root and shown count. hidden is inactive itself, and deep is inactive through it.
    EXPECT_EQ(root->GetComponentsInChildren<Image>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Image>(true).size(), 4u);
    // The result lists root, shown, hidden, deep, so index 3 is the deepest one. GetComponent on
    // the object itself finds it although it is inactive.
    EXPECT_EQ(deep->GetComponent<Image>(), root->GetComponentsInChildren<Image>(true)[3]);
    EXPECT_EQ(scene().FindFirstActive<Probe>(), nullptr);
}

TEST_F(LifecycleTest, FindFirstActiveSkipsInactiveAndDestroyedComponents) {
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Probe>(&calls, "off");
    off->SetActive(false);
    GameObject* dying = GameObject::Create("dying");
    Probe* dyingProbe = dying->AddComponent<Probe>(&calls, "dying");
    GameObject* live = GameObject::Create("live");
    Probe* liveProbe = live->AddComponent<Probe>(&calls, "live");
    // The first probe made is on an inactive object, so the search passes over it to the second.
    EXPECT_EQ(scene().FindFirstActive<Probe>(), dyingProbe);

    dyingProbe->onUpdate = [](Probe& self) {
        self.onUpdate = nullptr;
        Destroy(&self);
        // The destroyed probe still exists until the frame ends, but the search must already skip
        // it.
        EXPECT_EQ(SceneManager::active().FindFirstActive<Probe>()->gameObject()->name, "live");
    };
    w.Step();
    EXPECT_EQ(scene().FindFirstActive<Probe>(), liveProbe);
}

// Running out of memory unwinds through the world, and a second exception leaving its destructor would
// end the program on the spot. While one unwinds, the objects go without their callbacks (which may
// allocate); a callback that runs out of memory as the world ends leaves the rest to go the same way.
TEST(WorldTeardown, AWorldEndingWhileMemoryRunsOutEndsNoProgram) {
    EXPECT_EXIT(
        {
            auto populate = [](World& world, Calls& calls) {
                for (const char* tag : {"a", "b"}) {
                    GameObject* go = world.CreateObject(tag, nullptr);
                    world.CreateObject(std::string(tag) + "-child", go)->AddComponent<Probe>(&calls, "child");
                    go->AddComponent<Probe>(&calls, tag)->onDestroy = [](Probe&) { throw std::bad_alloc(); };
                }
            };
            Calls unwound;
            try {
                World world{WorldBackends{}};
                populate(world, unwound);
                throw std::bad_alloc();
            } catch (const std::bad_alloc&) {
            }
            Calls ended;
            {
                World world{WorldBackends{}};
                populate(world, ended);
            }
            const auto destroys = [](const Calls& calls) {
                return std::count_if(calls.begin(), calls.end(),
                                     [](const std::string& c) { return c.find("OnDestroy") != std::string::npos; });
            };
            std::fprintf(stderr, "unwound %d ended %d\n", static_cast<int>(destroys(unwound)),
                         static_cast<int>(destroys(ended)));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "unwound 0 ended [1-3]\n");
}

// Game code run with no world alive is a mistake that is told, once, not hidden: the call still gets
// a stand-in world, so a stray call as the program closes ends nothing.
TEST(WorldFallback, AFacadeUsedWithNoWorldSaysSoOnce) {
    if (World::HasCurrent()) GTEST_SKIP() << "a world is alive in this process";
    EXPECT_EXIT(
        {
            engine::LogCapture log;
            const unsigned long long frames = Time::frameCount() + Time::frameCount();
            const bool told = log.Count(engine::LogLevel::Error) == 1 &&
                              log.Contains(engine::LogLevel::Error,
                                           "A game facade (Time, Prefs, Random, GameObject::Create, ...) was used "
                                           "with no world alive; it runs on a stand-in world that draws, plays and "
                                           "keeps nothing");
            std::_Exit(told && frames == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
