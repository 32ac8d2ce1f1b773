// The scroll picker: snapping to the nearest marker after a drag, and a drag taking over from a snap.
#include "engine/widgets/scroll_picker.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/widgets/image.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

class ScrollPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* view = GameObject::Create("picker");
        view->transform.sizeDelta = {1000, 400};
        view->AddComponent<Image>();
        picker = view->AddComponent<ScrollPicker>();
        GameObject* content = GameObject::Create("content", view);
        content->transform.sizeDelta = {4000, 400};
        content->transform.pivot = {0, 0.5f};
        picker->content = content;
        for (int i = 0; i < 4; ++i) {
            GameObject* marker = GameObject::Create("item", content);
            marker->transform.localPosition = {1000.0f * static_cast<float>(i), 0, 0};
            picker->items.emplace_back(marker);
        }
    }
    float ContentX() const { return picker->content->transform.localPosition.x; }
    void Drag(float fromX, float toX) {
        w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {fromX, 0}});
        w.Step();
        w.world().QueuePointer({RawPointerEvent::Type::Move, 0, {toX, 0}});
        w.Step();
        w.world().QueuePointer({RawPointerEvent::Type::Up, 0, {toX, 0}});
        w.Step();
    }

    testing_support::HeadlessWorld w;
    ScrollPicker* picker = nullptr;
};

TEST_F(ScrollPickerTest, ADragComesToRestOnTheNearestItem) {
    Drag(0, -1300);
    EXPECT_EQ(picker->currentItem(), 1);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -1000.0f);
}

TEST_F(ScrollPickerTest, ScrollToItemWithoutAnimationJumpsAndClampsTheIndex) {
    picker->ScrollToItem(9, false);
    EXPECT_EQ(picker->currentItem(), 3);
    EXPECT_FLOAT_EQ(ContentX(), -3000.0f);
}

TEST_F(ScrollPickerTest, ADragTakesOverFromASnapUnderWay) {
    picker->ScrollToItem(3, true);
    w.Step(2);
    w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
    w.Step();
    w.world().QueuePointer({RawPointerEvent::Type::Move, 0, {40, 0}});
    w.Step();
    const float held = ContentX();
    w.Step(20);  // the finger stays down: the content stays under it
    EXPECT_FLOAT_EQ(ContentX(), held);
}

}  // namespace
