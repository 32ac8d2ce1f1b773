// Tiles marked to be drawn as pictures of their whole look, and outlined texts: a board drawn that way
// looks like the same board with every tile's shapes and every text's copies filled afresh (within what placing a
// picture on whole pixels changes), each look is pictured once however many tiles show it and wherever they stand, a
// partial frame still matches a whole one, and a look that keeps changing does not pile up pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/widgets/cached_look.h"
#include "render_fixture.h"

using namespace engine;
using namespace sdl_test;

namespace {

const Color kBoard = Color::FromBytes(255, 226, 180);
const Color kSelected = Color::FromBytes(255, 214, 92);
const Color kHint = Color::FromBytes(140, 220, 255);
// A picture blended into a texture and then onto the screen rounds differently from one blended onto the
// screen: a few levels at the animals' soft outlines.
constexpr int kRounding = 8;
constexpr float kTile = 120.0f;  // a whole number of pixels at half a pixel to the unit
constexpr int kSoftEdge = 24;    // what a one-pixel soft rim can change in a channel

class LookPictures : public RenderFixture {
protected:
    // A tile as the game builds one: a raised rounded body and its animal, drawn as one picture.
    Image* Tile(Vec2 at, int animal, GameObject* parent) {
        GameObject* root = Object("tile", at, {kTile, kTile}, parent);
        root->AddComponent<CachedLook>();
        auto* body = root->AddComponent<Image>();
        body->shape = ImageShape::Tile;
        body->cornerRadius = 18.0f;
        auto* picture = Object("animal", {0, 0}, {kTile - 24, kTile - 24}, root)->AddComponent<Image>();
        char id[16];
        std::snprintf(id, sizeof id, "emoji:%X", 0x1F400 + animal);
        picture->sprite = Sprite::Make(id);
        picture->preserveAspect = true;
        return body;
    }
    // An 8 x 9 board of tiles of a few animals, on a panel, all on the screen.
    GameObject* Board(std::vector<Image*>* tiles, int animals = 6) {
        GameObject* board = Panel("board", {0, 0}, {kTile * 8 + 40, kTile * 9 + 40}, kBoard)->gameObject();
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 8; ++col)
                tiles->push_back(
                    Tile({kTile * (static_cast<float>(col) - 3.5f), kTile * (static_cast<float>(row) - 4.0f)},
                         (row * 8 + col) % animals, board));
        return board;
    }
    std::vector<Uint32> Picture(const std::string& name) {
        Shoot(name);
        std::vector<Uint32> pixels;
        if (!shot_) return pixels;
        for (int y = 0; y < shot_->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot_->pixels) +
                                                              static_cast<ptrdiff_t>(y) * shot_->pitch);
            pixels.insert(pixels.end(), row, row + shot_->w);
        }
        return pixels;
    }
    struct Difference {
        int pixels = 0;   // that differ by more than blending's rounding in some channel
        int far = 0;      // by more than a soft edge's worth from every pixel around them in the other
        int largest = 0;  // the largest difference in a channel
    };
    static int Distance(Uint32 a, Uint32 b) {
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most,
                            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return most;
    }
    // A picture placed a fraction of a pixel off samples its texels a pixel over here and there: a pixel
    // counts as far only when nothing next to it in the other picture is near it either.
    Difference Compare(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int roundingUpTo,
                       int farOver) const {
        Difference d;
        if (a.size() != b.size() || a.empty() || !shot_) return {-1, -1, -1};
        const int w = shot_->w, h = static_cast<int>(a.size()) / w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                const int most = Distance(a[i], b[i]);
                d.largest = std::max(d.largest, most);
                if (most > roundingUpTo) ++d.pixels;
                if (most <= farOver) continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        near = Distance(
                                   a[i],
                                   b[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)]) <=
                               farOver;
                    }
                if (!near) ++d.far;
            }
        return d;
    }
    // The frame drawn with pictures and with every shape filled.
    Difference PicturedAgainstFilled(const std::string& name, int farOver) {
        front_->renderer().SetDrawLooksAsPictures(true);
        const std::vector<Uint32> pictured = Picture(name + "-pictured");
        front_->renderer().SetDrawLooksAsPictures(false);
        const std::vector<Uint32> filled = Picture(name + "-filled");
        front_->renderer().SetDrawLooksAsPictures(true);
        return Compare(pictured, filled, kRounding, farOver);
    }
};

TEST_F(LookPictures, ABoardLooksAsIfEveryTileWereFilledAfresh) {
    std::vector<Image*> tiles;
    GameObject* board = Board(&tiles);
    tiles[3]->color = kSelected;
    tiles[20]->color = kHint;
    tiles[41]->gameObject()->alpha = 0.5f;  // fading out
    tiles[60]->gameObject()->transform.localScale = {0.8f, 0.8f, 1.0f};
    // A score floating over the board, outlined so it reads over the animals: a picture of its own.
    auto* score = Object("score", {-100, 130}, {1000, 110}, board)->AddComponent<Text>();
    score->text = "Triassic Combo+50";
    score->fontSize = 56;
    score->bold = true;
    score->outlineWidth = 4.0f;
    score->color = Color::FromBytes(200, 90, 60);
    // (Fading, it fades as a whole, where its nine copies each faded let the outline show through.)
    struct Place {
        const char* what;
        Vec2 offset;
    };
    // At half a pixel to the unit the tiles stand on whole pixels; moved, on half pixels and between.
    const Place places[] = {{"on whole pixels", {0, 0}},
                            {"on half pixels", {1.0f, 0}},
                            {"a quarter of a pixel up", {0, 0.5f}},
                            {"between pixels both ways", {0.3f, -0.7f}}};
    for (const Place& place : places) {
        board->transform.localPosition = {place.offset.x, place.offset.y, 0.0f};
        const Difference d = PicturedAgainstFilled(place.what, kSoftEdge);
        ASSERT_GE(d.pixels, 0) << place.what;
        // The faces and rims are the same pixels: what differs beyond rounding is along the tiles' soft
        // outlines, where a face's rim lies over its edge's, by less than a soft edge's worth...
        const int side = static_cast<int>(kTile / 2);  // in pixels
        const int tilePixels = static_cast<int>(tiles.size()) * side * side;
        const int outlinePixels = static_cast<int>(tiles.size()) * 4 * side * 2;
        EXPECT_LT(d.pixels, outlinePixels) << place.what;
        // ...and, between whole pixels, where the animals' pictures are sampled on other texels.
        EXPECT_LT(d.far, tilePixels / 1000) << place.what << ": largest difference " << d.largest;
    }
}

TEST_F(LookPictures, EachLookIsPicturedOnceWhereverItsTilesStand) {
    std::vector<Image*> tiles;
    GameObject* board = Board(&tiles, 6);
    const sdl::LookCache& looks = front_->renderer().looks();
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(looks.pictureBuilds(), 6);  // six animals, seventy-two tiles
    // The board slides by whole tiles: every tile shows a look already pictured.
    for (int step = 1; step <= 3; ++step) {
        board->transform.localPosition.x = kTile * static_cast<float>(step);
        ASSERT_TRUE(Drawn());
    }
    EXPECT_EQ(looks.pictureBuilds(), 6);
    // A tint is another look; taking it off goes back to the picture there was.
    tiles[0]->color = kSelected;
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(looks.pictureBuilds(), 7);
    tiles[0]->color = Color::White();
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(looks.pictureBuilds(), 7);
    // A bigger tile is another look too.
    tiles[5]->gameObject()->transform.sizeDelta = {200, 200};
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(looks.pictureBuilds(), 8);
    // An outlined score is pictured once, and keeps its picture while it fades, by its colour or its
    // opacity, and rises by whole pixels.
    auto* score = Object("score", {0, 0}, {1000, 110})->AddComponent<Text>();
    score->text = "Combo+50";
    score->fontSize = 56;
    score->outlineWidth = 4.0f;
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(looks.pictureBuilds(), 9);
    for (int step = 1; step <= 4; ++step) {
        score->color.a = 1.0f - 0.2f * static_cast<float>(step);
        score->gameObject()->alpha = 1.0f - 0.1f * static_cast<float>(step);
        score->gameObject()->transform.localPosition.y += 2.0f;
        ASSERT_TRUE(Drawn());
    }
    EXPECT_EQ(looks.pictureBuilds(), 9);
    // On their way somewhere, a wobbling tile and a score popping in are drawn as they are, not pictured
    // at every angle and size they pass.
    for (int step = 1; step <= 3; ++step) {
        tiles[6]->gameObject()->transform.localRotation = 4.0f * static_cast<float>(step);
        score->gameObject()->transform.localScale = {1.0f + 0.1f * static_cast<float>(step),
                                                     1.0f + 0.1f * static_cast<float>(step), 1.0f};
        ASSERT_TRUE(Drawn());
    }
    EXPECT_EQ(looks.pictureBuilds(), 9);
    tiles[6]->gameObject()->transform.localRotation = 0.0f;
    score->gameObject()->transform.localScale = {1.0f, 1.0f, 1.0f};
    // Invalidated (as lost render targets do), the next frame makes the pictures it shows afresh.
    front_->renderer().Invalidate();
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(looks.pictureBuilds(), 9 + 8);  // six animals, the big tile, the score
    EXPECT_EQ(looks.picturesHeld(), 8u);
}

TEST_F(LookPictures, APartialFrameOfPicturedTilesLooksAsIfDrawnWhole) {
    std::vector<Image*> tiles;
    Board(&tiles);
    ASSERT_TRUE(Drawn());
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a tile is selected", [&] { tiles[10]->color = kSelected; }},
        {"a tile slides between pixels", [&] { tiles[30]->gameObject()->transform.localPosition.x += 37.3f; }},
        {"a tile shows another animal",
         [&] { tiles[50]->gameObject()->children()[0]->GetComponent<Image>()->sprite = Sprite::Make("emoji:1F42D"); }},
        {"a tile fades", [&] { tiles[60]->gameObject()->alpha = 0.3f; }},
        {"a tile goes", [&] { tiles[61]->gameObject()->SetActive(false); }},
    };
    int step = 0;
    for (const Change& change : changes) {
        change.apply();
        const std::vector<Uint32> partial = Picture("partial-" + std::to_string(++step));
        front_->renderer().Invalidate();
        const std::vector<Uint32> whole = Picture("whole-" + std::to_string(step));
        EXPECT_EQ(Compare(partial, whole, 0, 0).pixels, 0) << change.what;
    }
}

TEST_F(LookPictures, ALookThatKeepsChangingDoesNotPileUpPictures) {
    std::vector<Image*> tiles;
    Board(&tiles, 4);
    const sdl::LookCache& looks = front_->renderer().looks();
    // A blinking tint: a new colour every frame, for longer than a picture is kept unused.
    const int frames = static_cast<int>(sdl::LookCache::kIdleFrames) + 200;
    for (int i = 0; i < frames; ++i) {
        tiles[0]->color = Color::FromBytes(255, 255 - i % 200, 100 + i % 150);
        world_->Frame(1.0 / 60.0);
    }
    EXPECT_GE(looks.pictureBuilds(), 200);
    EXPECT_LE(looks.picturesHeld(), sdl::LookCache::kIdleFrames + 4 + 2);
    // The looks still shown were kept all along.
    const int builds = looks.pictureBuilds();
    tiles[0]->color = Color::White();
    world_->Frame(1.0 / 60.0);
    EXPECT_EQ(looks.pictureBuilds(), builds);
}

}  // namespace
