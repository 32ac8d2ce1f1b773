// Scene loading: the registered builder makes the new scene, objects kept with DontDestroyOnLoad
// survive with their state, the rest is destroyed with its callbacks; a load asked for in a frame
// happens at the end of that frame.
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// Writes its object's name to a list owned by the test when it is destroyed, and stays silent when
// given no list. The list must outlive every Marker that holds it.
class Marker : public Component {
public:
    explicit Marker(std::vector<std::string>* calls = nullptr) : calls_(calls) {}
    int counter = 0;

protected:
    void OnDestroy() override {
        if (calls_) calls_->push_back(gameObject()->name + ":OnDestroy");
    }

private:
    std::vector<std::string>* calls_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs on each load of Menu, not at registration, so menuBuilds counts the
        // loads. Every root it builds reports to the same calls list.
        SceneManager::Register("Menu", [this] {
            ++menuBuilds;
            GameObject::Create("menu root")->AddComponent<Marker>(&calls);
        });
        SceneManager::Register("Game", [] { GameObject::Create("board"); });
    }
    std::vector<std::string> calls;  // before the world, which calls OnDestroy as it ends
    int menuBuilds = 0;
    testing_support::HeadlessWorld w;
};

TEST_F(SceneTest, LoadKeepsSurvivorsAndDropsTheRest) {
    SceneManager::Load("Menu");
    EXPECT_EQ(SceneManager::active().name(), "Menu");
    EXPECT_NE(w.scene().Find("menu root"), nullptr);

    GameObject* keeper = GameObject::Create("keeper");
    // This Marker gets no list, so calls can only hold entries from the menu root. The 3 is the
    // state that must come through the load.
    keeper->AddComponent<Marker>()->counter = 3;
    GameObject* keptChild = GameObject::Create("kept child", keeper);
    DontDestroyOnLoad(keeper);
    GameObject* marksItsRoot = GameObject::Create("inner", GameObject::Create("outer"));
    DontDestroyOnLoad(marksItsRoot);  // a whole root survives
    // Refs turn false once their object is destroyed, which a raw pointer cannot show, so they are
    // taken before the load.
    Ref<GameObject> menuRoot(w.scene().Find("menu root"));
    Ref<GameObject> keeperRef(keeper), childRef(keptChild), innerRef(marksItsRoot);

    SceneManager::Load("Game");
    EXPECT_EQ(SceneManager::active().name(), "Game");
    EXPECT_FALSE(menuRoot);
    // Comparing the whole list proves that the callback ran exactly once.
    EXPECT_EQ(calls, std::vector<std::string>{"menu root:OnDestroy"});
    // Fatal on failure, because the next line goes through the raw keeper pointer.
    ASSERT_TRUE(keeperRef);
    EXPECT_EQ(keeper->GetComponent<Marker>()->counter, 3);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(innerRef);
    EXPECT_NE(w.scene().Find("board"), nullptr);

    SceneManager::Load("Menu");
    EXPECT_EQ(menuBuilds, 2);
    EXPECT_EQ(w.scene().Find("board"), nullptr);
    // One DontDestroyOnLoad call lasts over later loads too; the keeper has now come through two.
    EXPECT_TRUE(keeperRef);
}

TEST_F(SceneTest, LoadAskedForInAFrameHappensAtItsEnd) {
    SceneManager::Load("Menu");
    struct Loader : Component {
        bool sawOldScene = false;
        void Update() override {
            SceneManager::Load("Game");
            sawOldScene = SceneManager::active().name() == "Menu";
        }
    };
    GameObject* go = GameObject::Create("loader");
    Ref<Loader> loader(go->AddComponent<Loader>());
    // One frame is enough: Update asks for the load, and the swap is done before Step returns.
    w.Step();
    EXPECT_FALSE(loader);  // it belonged to the old scene
    EXPECT_EQ(SceneManager::active().name(), "Game");
    EXPECT_NE(w.scene().Find("board"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneIsAnErrorAndChangesNothing) {
    SceneManager::Load("Menu");
    SceneManager::Load("Nowhere");
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "No scene is registered under the name Nowhere"));
    EXPECT_EQ(SceneManager::active().name(), "Menu");
    // The old root is still there, so a failed load destroys nothing.
    EXPECT_NE(w.scene().Find("menu root"), nullptr);
}

}  // namespace
