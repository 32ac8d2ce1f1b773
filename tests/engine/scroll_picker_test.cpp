// The scroll picker: the row of markers, snapping to the nearest marker after a slow drag, turning to the
// neighbour after a flick, the animated scroll to a marker, and a drag taking over from a snap.
#include "engine/widgets/scroll_picker.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/widgets/image.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// A 1000-wide picker over four markers the picker lays out itself.
class ScrollPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* view = GameObject::Create("picker");
        view->transform.sizeDelta = {1000, 400};
        view->AddComponent<Image>();
        picker = view->AddComponent<ScrollPicker>();
        GameObject* content = GameObject::Create("content", view);
        content->transform.sizeDelta = {0, 400};
        content->transform.pivot = {0, 0.5f};
        picker->content = content;
        for (int i = 0; i < 4; ++i) AddMarker();
        w.Step();
    }
    ScrollPickerItem* AddMarker() {
        GameObject* marker = GameObject::Create("item", picker->content.get());
        marker->transform.sizeDelta = {1000, 400};
        return marker->AddComponent<ScrollPickerItem>();
    }
    float ContentX() const { return picker->content->transform.localPosition.x; }

    testing_support::HeadlessWorld w;
    ScrollPicker* picker = nullptr;
};

TEST_F(ScrollPickerTest, MarkersAreLaidOutInARowOneViewApart) {
    const auto items = picker->Items();
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(items[static_cast<size_t>(i)]->gameObject()->transform.localPosition.x, 1000.0f * i);
    EXPECT_FLOAT_EQ(picker->scrollRange().x, 3000.0f);

    // A marker being destroyed leaves the row at once; a child without a marker is not an item.
    Destroy(items[1]->gameObject());
    GameObject::Create("not an item", picker->content.get());
    picker->Layout();
    ASSERT_EQ(picker->Items().size(), 3u);
    EXPECT_FLOAT_EQ(items[2]->gameObject()->transform.localPosition.x, 1000.0f);
}

TEST_F(ScrollPickerTest, ASlowDragComesToRestOnTheNearestItem) {
    w.Drag({0, 0}, {-1300, 0}, 40);  // 32 units a frame: far below a flick
    EXPECT_EQ(picker->currentItem(), 1);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -1000.0f);

    w.Drag({0, 0}, {400, 0}, 40);  // back, but less than halfway: it returns
    EXPECT_EQ(picker->currentItem(), 1);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -1000.0f);
}

TEST_F(ScrollPickerTest, AQuickFlickTurnsToTheNeighbourItPointsAt) {
    w.Drag({300, 0}, {0, 0}, 3);  // 100 units a frame, 6000 a second, towards the next item
    EXPECT_EQ(picker->currentItem(), 1);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -1000.0f);

    w.Drag({0, 0}, {300, 0}, 3);
    EXPECT_EQ(picker->currentItem(), 0);

    w.Drag({300, 0}, {0, 0}, 3);  // flicking before the snap has ended still counts from where it rests
    w.Step(30);
    w.Drag({0, 0}, {-300, 0}, 3);
    w.Step(30);
    EXPECT_EQ(picker->currentItem(), 2);
}

TEST_F(ScrollPickerTest, AFlickHeldStillBeforeLiftingIsNoFlick) {
    using Type = RawPointerEvent::Type;
    w.world().QueuePointer({Type::Down, 0, {300, 0}});
    w.Step();
    w.world().QueuePointer({Type::Move, 0, {0, 0}});
    w.Step();
    w.Step(20);  // the finger rests
    w.world().QueuePointer({Type::Up, 0, {0, 0}});
    w.Step();
    EXPECT_EQ(picker->currentItem(), 0);
}

TEST_F(ScrollPickerTest, AFlickPastTheLastItemStaysOnIt) {
    picker->ScrollToItem(3, false);
    w.Drag({0, 0}, {-300, 0}, 3);
    EXPECT_EQ(picker->currentItem(), 3);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentX(), -3000.0f);
}

TEST_F(ScrollPickerTest, ScrollToItemWithoutAnimationJumpsAndClampsTheIndex) {
    picker->ScrollToItem(9, false);
    EXPECT_EQ(picker->currentItem(), 3);
    EXPECT_FLOAT_EQ(ContentX(), -3000.0f);
}

// The animated scroll eases out over its duration on real time, so a page that stops game time still
// settles.
TEST_F(ScrollPickerTest, AnAnimatedScrollToAMarkerEasesThereOnRealTime) {
    Time::SetTimeScale(0.0f);
    picker->ScrollToItem(picker->Items()[2], true);
    w.Step(3);
    EXPECT_LT(ContentX(), 0.0f);
    EXPECT_GT(ContentX(), -2000.0f);
    EXPECT_TRUE(picker->snapping());
    w.Advance(picker->snapDuration);
    EXPECT_FLOAT_EQ(ContentX(), -2000.0f);
    EXPECT_FALSE(picker->snapping());
    Time::SetTimeScale(1.0f);
}

TEST_F(ScrollPickerTest, AMarkerFromElsewhereIsIgnored) {
    GameObject* stray = GameObject::Create("stray");
    picker->ScrollToItem(stray->AddComponent<ScrollPickerItem>(), true);
    picker->ScrollToItem(static_cast<ScrollPickerItem*>(nullptr), true);
    EXPECT_FALSE(picker->snapping());
    EXPECT_EQ(picker->currentItem(), 0);
}

TEST_F(ScrollPickerTest, SettingThePositionStopsASnapUnderWay) {
    picker->ScrollToItem(3, true);
    w.Step(2);
    picker->SetHorizontalNormalizedPosition(0.0f);
    w.Step(30);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_EQ(picker->currentItem(), 0);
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
