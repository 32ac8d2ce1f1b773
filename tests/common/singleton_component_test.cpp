// The singleton base: the accessor finds or makes the instance, the creation step removes duplicates
// (the component only), and a scene load does not carry the instance over.
#include "common/singleton_component.h"

#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/widgets/image.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// Jukebox keeps the base's own creation step, so duplicates of it are removed. Its volume starts
// at 0 and serves as a mark: a test sets it on one instance and reads it back to tell that
// instance from a newly made one.
class Jukebox : public SingletonComponent<Jukebox> {
public:
    static const char* TypeName() { return "Jukebox"; }
    int volume = 0;
};

// Replaces the creation step, as the audio manager does: duplicates are left alone.
class Librarian : public SingletonComponent<Librarian> {
public:
    static const char* TypeName() { return "Librarian"; }

protected:
    void Awake() override {}
};

class SingletonTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so every test gets its own world object.
    testing_support::HeadlessWorld w;
};

TEST_F(SingletonTest, WithNoneInTheSceneTheAccessorMakesAnObjectNamedAfterTheType) {
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "Jukebox");
    EXPECT_EQ(w.scene().Find("Jukebox"), made->gameObject());
    EXPECT_EQ(Jukebox::Instance(), made);
    EXPECT_EQ(w.scene().FindAll<Jukebox>().size(), 1u);
}

TEST_F(SingletonTest, TheAccessorTakesTheFirstActiveComponentOfTheType) {
    GameObject* off = GameObject::Create("off");
    // Switched off before the component goes on, so the accessor has to pass over the first
    // Librarian made and return the one on the active object.
    off->SetActive(false);
    off->AddComponent<Librarian>();
    GameObject* on = GameObject::Create("on");
    Librarian* live = on->AddComponent<Librarian>();
    GameObject::Create("second")->AddComponent<Librarian>();
    EXPECT_EQ(Librarian::Instance(), live);
    // Passing true counts inactive objects too: one each on "off", "on" and "second" gives 3.
    EXPECT_EQ(w.scene().FindAll<Librarian>(true).size(), 3u);  // no creation step: nothing removed
}

TEST_F(SingletonTest, TheCreationStepDestroysADuplicateComponentButNotItsObject) {
    GameObject* first = GameObject::Create("first");
    Jukebox* original = first->AddComponent<Jukebox>();
    original->volume = 4;
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Image>();
    // Held through a Ref because the component is destroyed during the step; the Ref then tests
    // false, where a raw pointer would dangle.
    Ref<Jukebox> duplicate(second->AddComponent<Jukebox>());  // while the scene is built
    w.Step();

    EXPECT_FALSE(duplicate);
    Ref<GameObject> secondRef(second);
    ASSERT_TRUE(secondRef);
    EXPECT_NE(second->GetComponent<Image>(), nullptr);
    EXPECT_EQ(Jukebox::Instance(), original);
    EXPECT_EQ(Jukebox::Instance()->volume, 4);

    // The same during a frame.
    struct Adder : Component {
        GameObject* target = nullptr;
        void Update() override {
            if (target) target->AddComponent<Jukebox>();
            // Cleared after the first add, so the two frames stepped below bring one duplicate,
            // not one per frame.
            target = nullptr;
        }
    };
    GameObject::Create("adder")->AddComponent<Adder>()->target = second;
    w.Step(2);
    EXPECT_EQ(w.scene().FindAll<Jukebox>().size(), 1u);
    EXPECT_TRUE(secondRef);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedOnTheNextUse) {
    Jukebox* first = Jukebox::Instance();
    Destroy(first->gameObject());
    w.Step();
    Jukebox* next = Jukebox::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->volume, 0);
    EXPECT_EQ(w.scene().FindAll<Jukebox>().size(), 1u);
}

TEST_F(SingletonTest, TheInstanceIsNotCarriedAcrossSceneLoads) {
    // The 9 marks the scene's own copy; an instance made by the accessor would read 0.
    SceneManager::Register("Menu", [] { GameObject::Create("audio")->AddComponent<Jukebox>()->volume = 9; });
    SceneManager::Register("Empty", [] {});
    SceneManager::Load("Menu");
    Jukebox* menuOne = Jukebox::Instance();
    EXPECT_EQ(menuOne->gameObject()->name, "audio");
    Ref<Jukebox> menuRef(menuOne);

    SceneManager::Load("Empty");
    // The load has destroyed the menu's component, so menuOne must not be used from here on; the
    // Ref can still be asked.
    EXPECT_FALSE(menuRef);
    Jukebox* fresh = Jukebox::Instance();
    // The name shows where the instance came from: "audio" is the scene's object, "Jukebox" one
    // the accessor made.
    EXPECT_EQ(fresh->gameObject()->name, "Jukebox");
    EXPECT_EQ(fresh->volume, 0);

    SceneManager::Load("Menu");  // the new scene's own copy, not the made one
    EXPECT_EQ(Jukebox::Instance()->volume, 9);
    EXPECT_EQ(Jukebox::Instance()->gameObject()->name, "audio");
}

}  // namespace
