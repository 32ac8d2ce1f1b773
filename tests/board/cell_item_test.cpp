// The tile view: taps and tints, the hint blink, the picture placement, glides, and the fade routine.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixture.h"
#include "engine/tween.h"
#include "engine/widgets/text.h"

using board_testing::BoardScene;

namespace {

const engine::Color kWhite = engine::Color::White();
// Green is 83/255, about 0.33, and red is full, so the green channel is what tells a blink
// starting from the tint apart from one starting from white.
const engine::Color kTint = engine::Color::FromBytes(255, 83, 83, 255);

class CellItemTest : public ::testing::Test {
protected:
    // Rows are written top first and each digit is a tile type: cell (1, 2) holds type 0, (2, 2)
    // type 1, (1, 1) type 1 and (2, 1) type 0. Row numbers grow upwards.
    void SetUp() override { scene.Layout({"01", "10"}); }
    // Selection tint and hint blink both write this one image's colour, so the tests read its
    // colour for the result and count the tweens on it to see whether a blink is alive.
    engine::Image* Background(CellItem* tile) { return tile->backgroundImage.get(); }
    BoardScene scene;
};

TEST_F(CellItemTest, TapsWhileTheLevelIsNotRunningChangeNothing) {
    // The flag is cleared after the board is laid out, so the tile is an ordinary one and the
    // level's state alone makes the tap do nothing.
    scene.gameMgr->isPlay = false;
    CellItem* tile = scene.At(1, 1);
    scene.w.Tap(tile->gameObject());
    EXPECT_FALSE(tile->isSelected);
    EXPECT_EQ(Background(tile)->color, kWhite);
    EXPECT_FALSE(scene.controller->firstSelected);
}

TEST_F(CellItemTest, TapTintsAndASecondTapClears) {
    CellItem* tile = scene.At(1, 1);
    scene.w.Tap(tile->gameObject());
    EXPECT_TRUE(tile->isSelected);
    EXPECT_EQ(Background(tile)->color, kTint);
    EXPECT_EQ(scene.controller->firstSelected.get(), tile);
    scene.w.Tap(tile->gameObject());
    EXPECT_FALSE(tile->isSelected);
    EXPECT_EQ(Background(tile)->color, kWhite);
    EXPECT_FALSE(scene.controller->firstSelected);
}

TEST_F(CellItemTest, HintBlinksFromItsStartColourAndATapStopsIt) {
    CellItem* tile = scene.At(2, 2);
    tile->hintColor = engine::Color{0, 0, 1, 1};
    tile->Hint();
    // One round lasts 0.5 s, so this stops about halfway, where red has left 1 but not yet reached
    // the hint colour's 0.
    scene.w.Advance(0.25);
    const engine::Color midway = Background(tile)->color;
    EXPECT_LT(midway.r, 1.0f);
    EXPECT_GT(midway.r, 0.0f);
    // Each repetition starts again from white; the blink never ends by itself.
    scene.w.Advance(0.5);
    // Another 0.5 s is one whole round, which brings the blink back to the same phase. A blink
    // that ran back and forth would also be near here, which is why the restart from the start
    // colour is checked separately on a tinted tile.
    EXPECT_NEAR(Background(tile)->color.r, midway.r, 0.02f);
    scene.w.Advance(10.0);
    EXPECT_EQ(engine::Tweens::CountTweensOf(Background(tile)), 1);

    scene.w.Tap(tile->gameObject());
    EXPECT_EQ(engine::Tweens::CountTweensOf(Background(tile)), 0);
    EXPECT_TRUE(tile->isSelected);
    // A few more frames show that the stopped blink no longer writes over the tint.
    scene.w.Step(5);
    EXPECT_EQ(Background(tile)->color, kTint);
}

TEST_F(CellItemTest, RemoveHintLeavesTheColourWhereTheBlinkWasAndWaitsForPlay) {
    CellItem* tile = scene.At(2, 2);
    tile->hintColor = engine::Color{0, 0, 0, 1};
    tile->Hint();
    scene.w.Advance(0.2);
    scene.gameMgr->isPlay = false;
    tile->RemoveHint();  // ignored while the level is not running
    EXPECT_EQ(engine::Tweens::CountTweensOf(Background(tile)), 1);
    scene.gameMgr->isPlay = true;
    tile->RemoveHint();
    // Read after the blink is stopped, partway from white to black. Removing a hint does not
    // restore the colour; the sprite update further down is what brings white back.
    const engine::Color left = Background(tile)->color;
    scene.w.Step(10);
    EXPECT_EQ(Background(tile)->color, left);
    EXPECT_NE(left, kWhite);
    tile->UpdateSprite(scene.controller->sprites[3]);
    EXPECT_EQ(Background(tile)->color, kWhite);
    EXPECT_EQ(tile->itemImage->sprite, scene.controller->sprites[3]);
}

TEST_F(CellItemTest, HintIsIgnoredWhileTheLevelIsNotRunning) {
    scene.gameMgr->isPlay = false;
    scene.At(1, 1)->Hint();
    EXPECT_EQ(engine::Tweens::CountTweensOf(Background(scene.At(1, 1))), 0);
}

TEST_F(CellItemTest, PictureSitsLeftOfAndAboveTheCentre) {
    // The picture follows the tile's width, never its height: 132/146 of it wide, 7/146 of it off.
    const struct {
        // The first case gives the plain numbers. A width of 92 scales them to a side of about
        // 83.2 and an offset of about 4.4, and 73 halves them while a height of 300 would show up
        // at once if it were used.
        float width, height, side, offset;
    } cases[] = {{146, 177, 132, 7}, {92, 112, 92 * 132 / 146.0f, 92 * 7 / 146.0f}, {73, 300, 66, 3.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        scene.controller->cellWidth = c.width;
        scene.controller->cellHeight = c.height;
        // The cell size has to be set before the tile is created, because the picture is checked
        // straight after creation with no frame in between.
        CellItem* tile = scene.controller->CreateItem(0, 1, 1);
        const engine::RectTransform& picture = tile->itemImage->gameObject()->transform;
        EXPECT_FLOAT_EQ(picture.sizeDelta.x, c.side);
        EXPECT_FLOAT_EQ(picture.sizeDelta.y, c.side);
        EXPECT_FLOAT_EQ(picture.localPosition.x, -c.offset);
        EXPECT_FLOAT_EQ(picture.localPosition.y, c.offset);
        EXPECT_FLOAT_EQ(picture.localPosition.z, 0.0f);
    }
}

TEST_F(CellItemTest, ABlinkStartedOnATintedTileReturnsToTheTintEachRound) {
    CellItem* tile = scene.At(1, 1);
    // The tint must come before the hint: the blink takes the colour it finds as its start, and a
    // tap made afterwards would end it.
    tile->OnSelected();
    tile->hintColor = engine::Color{0, 0, 1, 1};
    tile->Hint();
    scene.w.Advance(0.45);
    EXPECT_LT(Background(tile)->color.r, 0.5f);  // most of the way to the hint colour
    // 0.45 s plus 0.1 s is 0.55 s, so the second round is about 0.05 s old and the colour is still
    // close to its start.
    scene.w.Advance(0.1);                        // a new round has begun, from the tint again
    EXPECT_GT(Background(tile)->color.r, 0.7f);
    EXPECT_GT(Background(tile)->color.g, 0.15f);
    EXPECT_LT(Background(tile)->color.g, kTint.g);  // near the tint's green, far below white's
}

TEST_F(CellItemTest, ATileSteppedTwiceRestsTwoCellsFurtherAfterItsGlide) {
    CellItem* tile = scene.At(1, 1);
    // Two rows above the start, taken before any move so that the expected place does not depend
    // on the glides.
    const engine::Vec2 target = scene.controller->GetPos(1, 3);
    tile->MoveItem(Move::Up);
    scene.w.Advance(0.1);
    tile->MoveItem(Move::Up);  // the second glide takes over
    EXPECT_EQ(tile->posY, 3);
    // A single tween means the first glide was replaced. Left running, it would keep pulling the
    // tile towards row 2 while the second pulls towards row 3.
    EXPECT_EQ(engine::Tweens::CountTweensOf(tile->gameObject()), 1);
    scene.w.Advance(0.2);
    // 0.2 s after the second step the tile is still on its way, and at 0.3 s it has arrived: the
    // glide's time counts from the latest step, not from the first.
    EXPECT_NE(tile->gameObject()->transform.localPosition, engine::Vec3(target.x, target.y, 0));
    scene.w.Advance(0.1);
    EXPECT_EQ(tile->gameObject()->transform.localPosition, engine::Vec3(target.x, target.y, 0));
    scene.w.Advance(1.0);
    EXPECT_EQ(tile->gameObject()->transform.localPosition, engine::Vec3(target.x, target.y, 0));
}

TEST_F(CellItemTest, MoveChangesTheCellAtOnce) {
    CellItem* tile = scene.At(2, 2);
    const struct {
        Move move;
        int dx, dy;
    } steps[] = {{Move::Up, 0, 1}, {Move::Dow, 0, -1}, {Move::Right, 1, 0}, {Move::Left, -1, 0}};
    for (const auto& step : steps) {
        const int x = tile->posX, y = tile->posY;
        tile->MoveItem(step.move);
        EXPECT_EQ(tile->posX, x + step.dx);
        EXPECT_EQ(tile->posY, y + step.dy);
    }
}

TEST_F(CellItemTest, AReusedTileComesBackCleanAndStill) {
    // Objects are remembered rather than tiles, since the tile list is refilled by the new layout
    // and the object is what identifies a reused tile.
    std::vector<engine::GameObject*> old;
    for (auto& tile : scene.controller->cellItems) {
        old.push_back(tile->gameObject());
        tile->Hint();
        tile->OnSelected();
        tile->MoveItem(Move::Right);  // a glide still running when the board is cleared
    }
    scene.w.Step(2);
    scene.controller->Reset();
    scene.Layout({"0"});
    CellItem* reused = scene.At(1, 1);
    engine::GameObject* go = reused->gameObject();
    // Without this the checks below would prove nothing, as a newly made tile is clean anyway.
    ASSERT_NE(std::find(old.begin(), old.end(), go), old.end());
    EXPECT_EQ(Background(reused)->color, kWhite);
    EXPECT_FALSE(reused->isSelected);
    EXPECT_EQ(engine::Tweens::CountTweensOf(Background(reused)), 0);
    // Longer than a whole glide, so one left over from the earlier board would have carried the
    // tile off its centre by now.
    scene.w.Advance(0.5);
    const engine::Vec2 centre = scene.controller->GetPos(1, 1);
    EXPECT_EQ(go->transform.localPosition, engine::Vec3(centre.x, centre.y, 0));
}

TEST_F(CellItemTest, SecondTapOnAnotherTypeClearsBothTints) {
    CellItem* a = scene.At(1, 2);  // type 0
    CellItem* b = scene.At(2, 2);  // type 1
    scene.w.Tap(a->gameObject());
    // Types 0 and 1 do not match, so no pair is taken and the board also forgets its first
    // selection; the next tap starts afresh.
    scene.w.Tap(b->gameObject());
    EXPECT_FALSE(a->isSelected);
    EXPECT_FALSE(b->isSelected);
    EXPECT_EQ(Background(a)->color, kWhite);
    EXPECT_EQ(Background(b)->color, kWhite);
    EXPECT_FALSE(scene.controller->firstSelected);
}

TEST(FadeInAndOut, FadesATextOutOverItsDuration) {
    BoardScene scene;
    auto* text = engine::GameObject::Create("Score", scene.grid)->AddComponent<engine::Text>();
    text->color = engine::Color{0.2f, 0.4f, 0.6f, 1.0f};
    scene.w.Step(1);
    scene.controller->StartRoutine(scene.controller->fadeInAndOut(text->gameObject(), false, 1.5f));
    // With frames of 1/60 s the first step takes about 0.011 off, leaving an alpha near 0.989
    // before the world moves on.
    EXPECT_NEAR(text->color.a, 1.0f - (1.0f / 60.0f) / 1.5f, 1e-4f);  // the first step comes at once
    scene.w.Advance(0.75);
    EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(text->color.r, 0.2f);
    // The total now passes 1.5 s, so alpha must stop at exactly 0 instead of going below it. Red
    // staying at 0.2 shows that the fade touches alpha alone.
    scene.w.Advance(0.76);
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
}

TEST(FadeInAndOut, FadesAnImageInAndIgnoresObjectsWithoutAGraphic) {
    BoardScene scene;
    auto* image = engine::GameObject::Create("Glow", scene.grid)->AddComponent<engine::Image>();
    scene.controller->StartRoutine(scene.controller->fadeInAndOut(image->gameObject(), true, 0.5f));
    // Runs 0.1 s past the duration, so alpha has to end at exactly 1 and not overshoot.
    scene.w.Advance(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    auto* bare = engine::GameObject::Create("Bare", scene.grid);
    auto handle = scene.controller->StartRoutine(scene.controller->fadeInAndOut(bare, false, 1.0f));
    // No frame is stepped after the start, so the routine must have finished within the starting
    // call itself.
    EXPECT_FALSE(handle.running());
}

}  // namespace
