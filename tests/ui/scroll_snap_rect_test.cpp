// The snap pager over a scroll view: page layout, fast swipes against slow and long drags, the glide on
// game time, the next and previous buttons, the page indicators and the layout warnings, driven by
// real drags and frames of the fixed step.
#include "ui/scroll_snap_rect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "support/headless_world.h"

namespace {

using engine::GameObject;
using engine::RawPointerEvent;
using engine::Vec2;

// A viewport 1000 wide and 600 high over three pages.
class PagerTest : public ::testing::Test {
protected:
    // The time scale is static, so a test that ends at 0 would freeze the glides of the next one;
    // it is reset on both sides.
    void SetUp() override { engine::Time::SetTimeScale(1.0f); }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Builds the pager inactive, lets the case set its fields, then shows it and runs its start.
    template <class Setup>
    void Build(bool horizontal, bool vertical, Setup setup, int pages = 3) {
        view = GameObject::Create("Pager");
        view->SetActive(false);
        view->transform.sizeDelta = {1000, 600};
        view->AddComponent<engine::Image>();
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->vertical = vertical;
        // Without inertia the content moves only by the drag or by the pager, which lets the tests
        // compare positions exactly.
        scroll->inertia = false;
        // The scroll view must not hold the content within its ends, or a drag past the last page
        // would be pulled back by something other than the pager.
        scroll->movementType = engine::MovementType::Unrestricted;
        GameObject* content = GameObject::Create("Content", view);
        scroll->content = content;
        // The pages have to exist before the view is switched on, since the pager counts and
        // places them when it starts.
        for (int i = 0; i < pages; ++i) GameObject::Create("Page" + std::to_string(i), content);
        pager = view->AddComponent<ScrollSnapRect>();
        setup(*pager);
        view->SetActive(true);
        w.Step();
    }
    void Build() {
        Build(true, false, [](ScrollSnapRect&) {});
    }
    Vec2 Content() const { return scroll->content->transform.localPosition.xy(); }
    GameObject* PageObject(int i) const { return scroll->content->children()[static_cast<size_t>(i)]; }
    // A finger down at from, moving by steps equal moves one frame apart, lifting at the last point.
    void Swipe(Vec2 from, std::initializer_list<Vec2> points, int restFrames = 0) {
        w.world().QueuePointer({RawPointerEvent::Type::Down, 0, from});
        // Each pointer event gets a frame of its own, so the number of points sets how long the
        // swipe lasts.
        w.Step();
        Vec2 last = from;
        for (Vec2 p : points) {
            w.world().QueuePointer({RawPointerEvent::Type::Move, 0, p});
            w.Step();
            last = p;
        }
        // Resting adds time but no distance, which turns a quick swipe into a slow one.
        w.Step(restFrames);
        w.world().QueuePointer({RawPointerEvent::Type::Up, 0, last});
        w.Step();
    }
    // Moves from x = 0 to x = -distance in steps of 25 units a frame.
    void SwipeLeft(float distance, int restFrames = 0) {
        w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
        w.Step();
        // A distance of 150 gives 6 moves, so 6 frames or 0.1 s. The 0.01 keeps the last step if
        // rounding puts x slightly over. Pass multiples of 25: for 160 the moves would stop at 150
        // and the finger would lift at 160.
        for (float x = 25; x <= distance + 0.01f; x += 25) {
            w.world().QueuePointer({RawPointerEvent::Type::Move, 0, {-x, 0}});
            w.Step();
        }
        w.Step(restFrames);
        w.world().QueuePointer({RawPointerEvent::Type::Up, 0, {-distance, 0}});
        w.Step();
    }

    testing_support::HeadlessWorld w;
    GameObject* view = nullptr;
    engine::ScrollRect* scroll = nullptr;
    ScrollSnapRect* pager = nullptr;
};

TEST_F(PagerTest, PagesAreLaidOutOneViewportApart) {
    Build();
    EXPECT_TRUE(pager->horizontal());
    EXPECT_EQ(pager->pageCount(), 3);
    EXPECT_EQ(scroll->content->transform.sizeDelta, (Vec2{3000, 0}));
    // The pages are centred on the content: -1000, 0 and 1000 for three of them.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(PageObject(i)->transform.localPosition.x, -1000.0f + 1000.0f * i);
    ASSERT_EQ(pager->pagePositions().size(), 3u);
    // The content's place for a page is the page's own place negated: the page at -1000 comes into
    // view when the content stands at 1000.
    EXPECT_EQ(pager->pagePositions()[0], (Vec2{1000, 0}));
    EXPECT_EQ(pager->pagePositions()[1], (Vec2{0, 0}));
    EXPECT_EQ(pager->pagePositions()[2], (Vec2{-1000, 0}));
    EXPECT_EQ(Content(), (Vec2{1000, 0}));  // the first page shows
    EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(PagerTest, TheStartingPageIsClampedToThePages) {
    // Page numbers start at 0, so 7 is brought down to 2, the last of three.
    Build(true, false, [](ScrollSnapRect& p) { p.startingPage = 7; });
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(Content(), (Vec2{-1000, 0}));
}

TEST_F(PagerTest, AShortQuickSwipeTurnsExactlyOnePage) {
    Build();
    // The first move of 25 is not counted, which leaves 125 for the swipe, just over the 100 it
    // has to exceed.
    SwipeLeft(150);  // 0.1 s, far less than halfway
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_TRUE(pager->lerping());
    w.Advance(1.0);
    // Compared exactly, so the glide has to end on the page's place itself and not merely close to
    // it.
    EXPECT_EQ(Content(), (Vec2{0, 0}));
    EXPECT_FALSE(pager->lerping());

    SwipeLeft(150);
    w.Advance(1.0);
    EXPECT_EQ(pager->currentPage(), 2);
    Swipe({0, 0}, {{25, 0}, {50, 0}, {100, 0}, {175, 0}});  // back the other way
    w.Advance(1.0);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(Content(), (Vec2{0, 0}));
}

// The distance is counted from the content's place at the first movement of the drag.
TEST_F(PagerTest, AFastSwipeIsLongerThanTheThresholdNotEqualToIt) {
    struct Case {
        float last;
        int page;
    };
    // Counted from the first move at -20: -120 gives 100, which is not enough, and -121 gives 101,
    // which turns the page.
    for (Case c : {Case{-120, 0}, Case{-121, 1}}) {
        Build();
        Swipe({0, 0}, {{-20, 0}, {c.last, 0}});
        EXPECT_EQ(pager->currentPage(), c.page) << c.last;
        // Two pagers at the same place would compete for the pointer, so the old one goes before
        // the next round builds its own.
        engine::Destroy(view);
        w.Step();
    }
}

TEST_F(PagerTest, ASlowSwipeSettlesOnTheNearestPage) {
    Build();
    // The content stands at 850, 150 from page 0 and 850 from page 1, so it goes back.
    SwipeLeft(150, 30);  // the finger rests half a second before lifting
    EXPECT_EQ(pager->currentPage(), 0);
    w.Advance(1.0);
    EXPECT_EQ(Content(), (Vec2{1000, 0}));

    // Now the content stands at 400, nearer to page 1 at 0 than to page 0 at 1000.
    SwipeLeft(600, 30);  // past halfway
    w.Advance(1.0);
    EXPECT_EQ(pager->currentPage(), 1);
}

TEST_F(PagerTest, ASwipeLongerThanAPageSettlesOnTheNearestPageHoweverQuick) {
    Build();
    // The swipe rule would turn one page only. At 1200 counted units, more than a page, it no
    // longer applies: the content stands at -600, 400 from page 2 and 600 from page 1.
    Swipe({0, 0}, {{-400, 0}, {-800, 0}, {-1200, 0}, {-1600, 0}});  // 1200 units in 0.05 s
    EXPECT_EQ(pager->currentPage(), 2);
    w.Advance(1.0);
    EXPECT_EQ(Content(), (Vec2{-1000, 0}));
}

TEST_F(PagerTest, NextOnTheLastPageGlidesBackOntoIt) {
    GameObject* next = GameObject::Create("Next");
    next->transform.sizeDelta = {200, 200};
    // The button spans y 600 to 800, clear of the viewport, so a tap on it can't land on the
    // pager.
    next->transform.localPosition = {400, 700, 0};
    next->AddComponent<engine::Image>();
    next->AddComponent<engine::Button>();
    GameObject* prev = GameObject::Create("Prev");
    prev->transform.sizeDelta = {200, 200};
    prev->transform.localPosition = {-400, 700, 0};
    prev->AddComponent<engine::Image>();
    prev->AddComponent<engine::Button>();
    // The buttons are made first and handed over before the pager starts, as it needs them in its
    // fields by then.
    Build(true, false, [&](ScrollSnapRect& p) {
        p.nextButton = next;
        p.prevButton = prev;
    });
    w.Tap(next);
    // Tapped during the first glide: the current page changes at the tap and not on arrival, so
    // two taps go from 0 to 2.
    w.Tap(next);
    w.Advance(1.0);
    EXPECT_EQ(pager->currentPage(), 2);
    scroll->content->transform.localPosition.x = -1200;  // pulled past the end
    // The page number can't rise above 2, but the tap must still start a glide, or the content
    // would stay at -1200.
    w.Tap(next);
    EXPECT_EQ(pager->currentPage(), 2);
    w.Advance(1.0);
    EXPECT_EQ(Content(), (Vec2{-1000, 0}));
    w.Tap(prev);
    w.Advance(1.0);
    EXPECT_EQ(Content(), (Vec2{0, 0}));
}

TEST_F(PagerTest, TheGlideRunsOnGameTimeAndTheSwipeOnRealTime) {
    Build();
    // Frames still pass at scale 0, and the swipe is judged by real time, so it turns the page as
    // usual.
    engine::Time::SetTimeScale(0.0f);
    SwipeLeft(150);
    EXPECT_EQ(pager->currentPage(), 1);
    // Taken right after the finger lifts; a whole second must not move the content from here while
    // game time stands still.
    const Vec2 held = Content();
    w.Advance(1.0);
    EXPECT_EQ(Content(), held);
    engine::Time::SetTimeScale(1.0f);
    w.Advance(1.0);
    EXPECT_EQ(Content(), (Vec2{0, 0}));
}

TEST_F(PagerTest, ADragStopsAGlideWhereItIs) {
    Build();
    pager->LerpToPage(2);
    w.Step(3);
    w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
    w.Step();
    // The drag begins with this move, and it must end the glide, or finger and glide would both
    // move the content.
    w.world().QueuePointer({RawPointerEvent::Type::Move, 0, {-30, 0}});
    w.Step();
    EXPECT_FALSE(pager->lerping());
    // The finger stays down and still, so any change in the next ten frames could only come from a
    // glide still running.
    const Vec2 held = Content();
    w.Step(10);
    EXPECT_EQ(Content(), held);
}

TEST_F(PagerTest, VerticalPagesRunTopToBottom) {
    Build(false, true, [](ScrollSnapRect&) {});
    EXPECT_FALSE(pager->horizontal());
    EXPECT_EQ(scroll->content->transform.sizeDelta, (Vec2{0, 1800}));
    // The y axis points up, so the first page sits highest and the content has to rise to show the
    // next ones.
    EXPECT_FLOAT_EQ(PageObject(0)->transform.localPosition.y, 600.0f);
    EXPECT_EQ(pager->pagePositions()[2], (Vec2{0, 600}));
    // The finger's 25 to 200 counts as 175, over the threshold and well short of the 600 of a
    // page.
    Swipe({0, 0}, {{0, 25}, {0, 75}, {0, 150}, {0, 200}});  // content up: the next page
    EXPECT_EQ(pager->currentPage(), 1);
}

TEST_F(PagerTest, ScrollingBothWaysPagesHorizontallyWithAWarning) {
    // Covers both directions on and both off; neither tells the pager which way to go, and both
    // fall back to horizontal.
    for (bool both : {true, false}) {
        // Without this the second round would pass on the warning of the first.
        w.log().Clear();
        Build(both, both, [](ScrollSnapRect&) {});
        EXPECT_TRUE(pager->horizontal());
        EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning,
                                     "Confusing setting of horizontal/vertical direction. Default set to horizontal."));
        engine::Destroy(view);
        w.Step();
    }
}

// Adds a row of icons and two pictures to the pager's fixture. The pictures differ in size, so a
// test can see that an icon takes on its picture's size as well as the picture.
class PagerIndicators : public PagerTest {
protected:
    engine::SpriteRef selected = engine::Sprite::Make("dot-on", 40, 40);
    engine::SpriteRef unselected = engine::Sprite::Make("dot-off", 20, 20);

    // The default of -1 matches no index, so every icon gets an Image.
    GameObject* Icons(int count, int withoutImage = -1) {
        GameObject* icons = GameObject::Create("Icons");
        for (int i = 0; i < count; ++i) {
            GameObject* icon = GameObject::Create("Icon" + std::to_string(i), icons);
            if (i != withoutImage) icon->AddComponent<engine::Image>();
        }
        return icons;
    }
    engine::Image* Icon(GameObject* icons, int i) const {
        return icons->children()[static_cast<size_t>(i)]->GetComponent<engine::Image>();
    }
};

TEST_F(PagerIndicators, TheIndicatorFollowsTheContentPastHalfway) {
    GameObject* icons = Icons(3);
    Build(true, false, [&](ScrollSnapRect& p) {
        p.selectedPage = selected;
        p.unselectedPage = unselected;
        p.pageSelectionIcons = icons;
    });
    EXPECT_TRUE(pager->showPageSelection());
    EXPECT_EQ(Icon(icons, 0)->sprite, selected);
    EXPECT_EQ(Icon(icons, 0)->gameObject()->transform.sizeDelta, (Vec2{40, 40}));
    EXPECT_EQ(Icon(icons, 1)->sprite, nullptr);  // untouched until it has been the current page

    // The current page is 1 from this call on, but the icon is chosen by where the content is, and
    // that has hardly moved yet.
    pager->NextScreen();
    EXPECT_EQ(Icon(icons, 0)->sprite, selected);  // not yet: it follows the glide
    w.Advance(1.0);
    EXPECT_EQ(Icon(icons, 0)->sprite, unselected);
    EXPECT_EQ(Icon(icons, 0)->gameObject()->transform.sizeDelta, (Vec2{20, 20}));
    EXPECT_EQ(Icon(icons, 1)->sprite, selected);

    // While dragging, the indicator shows the page nearest to the finger's content.
    w.world().QueuePointer({RawPointerEvent::Type::Down, 0, {0, 0}});
    w.Step();
    for (float x : {-200.0f, -400.0f, -600.0f, -700.0f}) {
        // The content starts at 0 on page 1 and ends at -700, which is 300 from page 2 and 700
        // from page 1.
        w.world().QueuePointer({RawPointerEvent::Type::Move, 0, {x, 0}});
        w.Step();
    }
    EXPECT_EQ(Icon(icons, 2)->sprite, selected);
    EXPECT_EQ(Icon(icons, 1)->sprite, unselected);
    w.world().QueuePointer({RawPointerEvent::Type::Up, 0, {-700, 0}});
    w.Step();
}

TEST_F(PagerIndicators, TooManyIconsWarnOnceAndNeverChange) {
    GameObject* icons = Icons(4);
    Build(true, false, [&](ScrollSnapRect& p) {
        p.selectedPage = selected;
        p.unselectedPage = unselected;
        p.pageSelectionIcons = icons;
    });
    EXPECT_FALSE(pager->showPageSelection());
    // Turns pages twice after the start, to show that the mismatch is reported at the start and
    // not at each page change.
    SwipeLeft(150);
    w.Advance(1.0);
    pager->NextScreen();
    w.Advance(1.0);
    EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning,
                                 "Different count of pages and selection icons - will not show page selection"));
    // The fourth icon is the one too many, but the first three stay untouched as well: a mismatch
    // turns the whole row off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Icon(icons, i)->sprite, nullptr);
}

TEST_F(PagerIndicators, WithoutBothPicturesNoIndicatorsAndNoWarning) {
    // Two icons for three pages would be a mismatch, but with a picture missing the counts are not
    // reported.
    GameObject* icons = Icons(2);
    Build(true, false, [&](ScrollSnapRect& p) {
        p.selectedPage = selected;
        p.pageSelectionIcons = icons;
    });
    EXPECT_FALSE(pager->showPageSelection());
    EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(PagerIndicators, AnIconWithoutAnImageIsNamedAndSkipped) {
    GameObject* icons = Icons(3, 1);
    Build(true, false, [&](ScrollSnapRect& p) {
        p.selectedPage = selected;
        p.unselectedPage = unselected;
        p.pageSelectionIcons = icons;
    });
    EXPECT_TRUE(
        w.log().Contains(engine::LogLevel::Warning, "Page selection icon at position 1 is missing Image component"));
    // Passes through page 1, whose icon can't show anything. Icon 0 must still be unselected on
    // the way out and icon 2 selected on arrival.
    pager->NextScreen();
    w.Advance(1.0);
    pager->NextScreen();
    w.Advance(1.0);
    EXPECT_EQ(Icon(icons, 2)->sprite, selected);
    EXPECT_EQ(Icon(icons, 0)->sprite, unselected);
}

TEST_F(PagerTest, AnEmptyContentDoesNotBreakThePager) {
    // No pages at all, so there is no last index to clamp to and no place to glide to.
    Build(
        true, false, [](ScrollSnapRect&) {}, 0);
    // Clamping to count - 1 would give -1 here; the page number has to stay 0 through both the
    // button path and the swipe path.
    pager->NextScreen();
    SwipeLeft(150);
    w.Advance(0.5);
    EXPECT_EQ(pager->currentPage(), 0);
}

}  // namespace
