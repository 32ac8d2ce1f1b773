// Templates: Instantiate builds a fresh tree whose components wake with the builder's field values.
#include "engine/prefab.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/widgets/text.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// Notes, when it wakes and when it is enabled, the label its builder gave it.
class Badge : public Component {
public:
    std::string label = "unset";
    std::string seenInAwake;
    std::string seenInOnEnable;

protected:
    void Awake() override { seenInAwake = label; }
    void OnEnable() override { seenInOnEnable = label; }
};

TEST(PrefabTest, ACopyIsAFreshTreeWhoseComponentsWakeWithTheBuildersValues) {
    testing_support::HeadlessWorld w;
    Prefab floating{"FloatingText", [](GameObject& root) {
                        root.AddComponent<Badge>()->label = "+10";
                        GameObject::Create("text", &root)->AddComponent<Text>()->text = "+10";
                    }};
    GameObject* parent = GameObject::Create("board");
    GameObject* first = Instantiate(floating, parent);
    GameObject* second = Instantiate(floating);

    ASSERT_NE(first, second);
    EXPECT_EQ(first->name, "FloatingText");
    EXPECT_EQ(first->parent(), parent);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    Badge* badge = first->GetComponent<Badge>();
    EXPECT_EQ(badge->seenInAwake, "+10");
    EXPECT_EQ(badge->seenInOnEnable, "+10");

    first->GetComponentInChildren<Text>()->text = "+80";  // copies share nothing
    EXPECT_EQ(second->GetComponentInChildren<Text>()->text, "+10");
    EXPECT_NE(first->GetComponentInChildren<Text>(), second->GetComponentInChildren<Text>());
}

}  // namespace
