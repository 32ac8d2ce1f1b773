// A frame that differs from the last one only in places redraws only those places into the kept
// picture, and must come out exactly as if it had been drawn whole: every kind of change is made, the
// partial frame captured, then the same frame drawn whole and captured, and the two compared pixel for
// pixel. A small change far from the rest redraws a small part of the output.
#include <gtest/gtest.h>

#include <functional>

#include "engine/widgets/text.h"
#include "render_fixture.h"

using namespace engine;
using namespace sdl_test;

namespace {

const Color kRed = Color::FromBytes(220, 40, 40);
const Color kBlue = Color::FromBytes(40, 90, 220);
const Color kCream = Color::FromBytes(250, 240, 210);

// Adds pixel-for-pixel comparison and changed-area sums to the fixture. With its 540 by 960
// output, one canvas unit is half a pixel.
class PartialRedraw : public RenderFixture {
protected:
    // The pixels of the frame as it stands.
    std::vector<Uint32> Picture(const std::string& name) {
        // Shoot runs a frame of its own, so a change made just before this call is drawn here and
        // needs no separate Drawn().
        Shoot(name);
        std::vector<Uint32> pixels;
        // A capture that could not be loaded back gives an empty vector, which callers must rule
        // out before comparing.
        if (!shot_) return pixels;
        // Rows are found through the pitch, which may be larger than the width in bytes, so
        // padding never enters the comparison.
        for (int y = 0; y < shot_->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot_->pixels) +
                                                              static_cast<ptrdiff_t>(y) * shot_->pitch);
            pixels.insert(pixels.end(), row, row + shot_->w);
        }
        return pixels;
    }
    // Pixels that differ between two pictures of the same size.
    static int Differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        // Returning -1 keeps the loop from reading past the shorter vector and still fails a check
        // for zero.
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    }
    // Adds up the areas in output pixels; overlapping areas would count twice.
    static long long Covered(const sdl::FrameChange& change) {
        long long sum = 0;
        for (const SDL_Rect& r : change.areas) sum += static_cast<long long>(r.w) * r.h;
        return sum;
    }
    Text* Label(const std::string& name, Vec2 at, const std::string& words) {
        auto* text = Object(name, at, {400, 80})->AddComponent<Text>();
        text->text = words;
        text->fontSize = 40;
        text->color = Color::FromBytes(30, 30, 30);
        return text;
    }
};

TEST_F(PartialRedraw, EveryKindOfChangeLooksAsIfTheFrameWereDrawnWhole) {
    Panel("backdrop", {0, 0}, {900, 1500}, kCream);
    Image* card = Panel("card", {-120, 200}, {360, 240}, kBlue);
    card->shape = ImageShape::RoundedRectangle;
    Image* chip = Panel("chip", {100, 150}, {120, 120}, kRed);
    chip->shape = ImageShape::Circle;
    Text* score = Label("score", {0, -300}, "Score 10");
    Image* tile = Panel("tile", {-300, -600}, {100, 100}, kRed);
    // Stays null until the change that creates the object has run; the lambdas capture the
    // variable by reference, so the next one sees the new object.
    GameObject* extra = nullptr;
    // Draws the starting picture, so that the first change below has a previous frame to differ
    // from.
    ASSERT_TRUE(Drawn());

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on one scene, so their order matters: the extra object must come before
    // it goes, and the card must be hidden before it is shown.
    const Change changes[] = {
        {"a chip slides over the card", [&] { chip->gameObject()->transform.localPosition.x -= 90.5f; }},
        {"the card turns", [&] { card->gameObject()->transform.localRotation = 7.0f; }},
        {"the chip swells",
         [&] {
             chip->gameObject()->transform.localScale = {1.3f, 1.3f, 1.0f};
         }},
        {"the text changes", [&] { score->text = "Score 1250"; }},
        {"the text fades", [&] { score->gameObject()->alpha = 0.4f; }},
        {"a tile far away recolours", [&] { tile->color = kBlue; }},
        {"two far-apart changes",
         [&] {
             // 13 units are 6.5 output pixels, so the tile lands between whole pixels, while the
             // card moves by exactly 10.
             tile->gameObject()->transform.localPosition.y += 13.0f;
             card->gameObject()->transform.localPosition.y -= 20.0f;
         }},
        {"an object comes in the middle of the frame",
         [&] {
             // As a child of the card, the object is placed relative to it and follows its move,
             // turn and hiding.
             extra = Panel("extra", {50, 0}, {200, 90}, kRed, card->gameObject())->gameObject();
         }},
        {"it goes again", [&] { extra->SetActive(false); }},
        {"the card is hidden with what it holds", [&] { card->gameObject()->SetActive(false); }},
        {"and shown", [&] { card->gameObject()->SetActive(true); }},
    };
    int step = 0;
    for (const Change& change : changes) {
        change.apply();
        const std::vector<Uint32> partial = Picture("partial-" + std::to_string(++step));
        // Two empty pictures would count as having no differences, so a failed capture has to stop
        // the test here.
        ASSERT_FALSE(partial.empty()) << change.what;
        // Without this the second capture would not force a full redraw, as nothing in the scene
        // has changed since the partial one.
        front_->renderer().Invalidate();
        const std::vector<Uint32> whole = Picture("whole-" + std::to_string(step));
        EXPECT_EQ(Differences(partial, whole), 0) << change.what;
    }
}

TEST_F(PartialRedraw, ASmallChangeRedrawsOnlyAroundItAndFarChangesStayApart) {
    Panel("backdrop", {0, 0}, {900, 1500}, kCream);
    Image* top = Panel("top", {-300, 700}, {80, 80}, kRed);
    Image* bottom = Panel("bottom", {300, -700}, {80, 80}, kBlue);
    ASSERT_TRUE(Drawn());
    // Held by reference on purpose: each later Drawn() updates what it shows, so the checks below
    // read the newest frame's change.
    const sdl::FrameChange& change = front_->renderer().lastChange();
    const long long output = static_cast<long long>(kWidth) * kHeight;
    ASSERT_EQ(Covered(change), output);  // the first frame is drawn whole

    top->gameObject()->transform.localPosition.x += 10.0f;
    ASSERT_TRUE(Drawn());
    EXPECT_FALSE(change.whole);
    ASSERT_EQ(change.areas.size(), 1u);
    // Old and new places together span about 45 by 40 pixels, 1800 in all, against a limit of
    // 518400 / 100 = 5184.
    EXPECT_LT(Covered(change), output / 100) << "a 40-pixel square moved 5 pixels";

    top->color = kBlue;
    bottom->color = kRed;
    ASSERT_TRUE(Drawn());
    // The squares sit in opposite corners, so a single area around both would cover much of the
    // output and break the limit below.
    EXPECT_EQ(change.areas.size(), 2u) << "one corner's change and the other's are drawn apart";
    EXPECT_LT(Covered(change), output / 50);

    EXPECT_FALSE(Drawn()) << "and then nothing changed";
}

TEST_F(PartialRedraw, ManyScatteredChangesMergeIntoAFewAreas) {
    std::vector<Image*> dots;
    // The dots run diagonally, 21 pixels across and 42.5 up from one to the next; at 10 pixels
    // wide no two touch, so 20 separate changes must be merged.
    for (int i = 0; i < 20; ++i)
        dots.push_back(Panel("dot" + std::to_string(i), {-400.0f + 42.0f * i, -800.0f + 85.0f * i}, {20, 20}, kRed));
    ASSERT_TRUE(Drawn());
    for (Image* dot : dots) dot->color = kBlue;
    ASSERT_TRUE(Drawn());
    const sdl::FrameChange& change = front_->renderer().lastChange();
    EXPECT_FALSE(change.whole);
    EXPECT_LE(change.areas.size(), static_cast<size_t>(sdl::SceneRenderer::kMostAreas));
    // Merged areas still cover every dot.
    for (Image* dot : dots) {
        // The dots have no parent, so their local position is already a canvas point. The first,
        // at (-400, -800), maps to pixel (70, 880).
        const Vec2 centre = front_->renderer().viewport().CanvasToPixel(
            dot->gameObject()->transform.localPosition.xy());
        const SDL_Point p{static_cast<int>(centre.x), static_cast<int>(centre.y)};
        bool inside = false;
        // SDL_PointInRect leaves out the right and bottom edges, which doesn't matter for a centre
        // 5 pixels inside its dot.
        for (const SDL_Rect& r : change.areas) inside = inside || SDL_PointInRect(&p, &r);
        EXPECT_TRUE(inside) << dot->gameObject()->name;
    }
}

// Labels made at most a few a frame (the browser's first frames, under its loading screen) leave the
// rest out until their turn, say so, and end in the very picture of a frame that made them all at once.
TEST_F(PartialRedraw, LabelsMadeAFewAFrameEndInThePictureOfAllAtOnce) {
    Panel("backdrop", {0, 0}, {900, 1500}, kCream);
    for (int i = 0; i < 5; ++i) Label("label" + std::to_string(i), {0, 500.0f - 200.0f * i}, "Label " + std::to_string(i));
    sdl::SceneRenderer& renderer = front_->renderer();
    renderer.texts().LimitBuildsPerFrame(2);
    int incomplete = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Drawn();
        if (renderer.lastFrameComplete()) break;
        ++incomplete;
    }
    EXPECT_EQ(incomplete, 2) << "five labels, two a frame: the third frame is the first whole one";
    EXPECT_EQ(renderer.texts().size(), 5u);
    const std::vector<Uint32> spread = Picture("labels-spread");

    renderer.texts().LimitBuildsPerFrame(0);
    Label("late", {0, -600}, "One more");
    Drawn();
    EXPECT_TRUE(renderer.lastFrameComplete()) << "without a limit nothing is held back";
    world_->scene().Find("late")->SetActive(false);
    renderer.Invalidate();
    EXPECT_EQ(Differences(spread, Picture("labels-whole")), 0);
}

}  // namespace
