// Pictures and plain shapes on shared textures: a board of tiles (bodies, rims and animals) is one batch
// of triangles, looks as it does drawn with a texture for each picture, and keeps the promise of
// partial redrawing (a frame redrawn in parts looks as if drawn whole) when tiles change or go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "render_fixture.h"

using namespace engine;
using namespace sdl_test;

namespace {

const Color kCream = Color::FromBytes(250, 240, 210);
const Color kWhite = Color::FromBytes(255, 255, 255);
const Color kGold = Color::FromBytes(255, 200, 60);

class SharedPages : public RenderFixture {
protected:
    void SetUp() override {}  // each test opens the renderer it wants
    void TearDown() override { Close(); }

    void Open(bool shared) {
        Close();
        rendererOptions_.sharedPages = shared;
        RenderFixture::SetUp();
    }
    void Close() {
        RenderFixture::TearDown();
        shot_ = nullptr;
    }
    // A backdrop and a 5 x 4 board of tiles, each a body with an animal on it.
    std::vector<Image*> Board() {
        Panel("backdrop", {0, 0}, {900, 1500}, kCream);
        std::vector<Image*> tiles;
        for (int i = 0; i < 20; ++i) {
            const Vec2 at{-320.0f + 160.0f * static_cast<float>(i % 5), 300.0f - 170.0f * static_cast<float>(i / 5)};
            Image* tile = Panel("tile" + std::to_string(i), at, {146, 160}, kWhite);
            tile->shape = ImageShape::Tile;
            tile->cornerRadius = 18;
            Image* animal = Panel("animal", {-4, 4}, {110, 110}, kWhite, tile->gameObject());
            char id[32];
            std::snprintf(id, sizeof id, "emoji:%X", 0x1F400 + i % 10);  // pairs of animals
            animal->sprite = Sprite::Make(id);
            animal->preserveAspect = true;
            tiles.push_back(tile);
        }
        return tiles;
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
    // Pixels where any channel differs by more than the tolerance (-1: the sizes differ).
    static int Differences(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int tolerance) {
        if (a.size() != b.size() || a.empty()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
                if (std::abs(d) > tolerance) {
                    ++n;
                    break;
                }
            }
        return n;
    }
    unsigned long long CallsOfAFrame(const std::string& name, std::vector<Uint32>* pixels) {
        const unsigned long long before = front_->renderer().drawCalls();
        *pixels = Picture(name);
        return front_->renderer().drawCalls() - before;
    }
};

TEST_F(SharedPages, ABoardIsOneBatchAndLooksAsWithATextureForEachPicture) {
    Open(false);
    Board();
    std::vector<Uint32> apart;
    const unsigned long long callsApart = CallsOfAFrame("board-apart", &apart);
    EXPECT_GE(callsApart, 40u) << "each tile's body and animal a batch of their own";

    Open(true);
    Board();
    std::vector<Uint32> shared;
    const unsigned long long callsShared = CallsOfAFrame("board-shared", &shared);
    EXPECT_EQ(callsShared, 3u) << "the fill behind the frame, the backdrop (too large to fill textured), "
                                  "then the whole board in one batch";
    EXPECT_EQ(front_->renderer().sprites().pagesHeld(), 1u);
    // The same pixels, within a few levels: the renderer blends a soft rim's texels a rounding apart
    // from its untextured fill, and a picture's edge resamples its page's transparent gap where a
    // texture of its own repeats its edge.
    EXPECT_EQ(Differences(apart, shared, 4), 0);
}

TEST_F(SharedPages, TilesThatChangeOrGoRedrawAsIfTheFrameWereDrawnWhole) {
    Open(true);
    std::vector<Image*> tiles = Board();
    ASSERT_TRUE(Drawn());
    struct Change {
        const char* what;
        std::function<void()> apply;
        double mostRedrawn;  // of the output
    };
    const Change changes[] = {
        {"a tile is selected", [&] { tiles[7]->color = kGold; }, 0.05},
        {"a pair goes",
         [&] {
             tiles[2]->gameObject()->SetActive(false);
             tiles[12]->gameObject()->SetActive(false);
         },
         0.1},
        {"the board slides", [&] {
             for (Image* t : tiles) t->gameObject()->transform.localPosition.y -= 23.5f;
         }, 1.0},
    };
    int step = 0;
    for (const Change& change : changes) {
        change.apply();
        const std::vector<Uint32> partial = Picture("partial-" + std::to_string(step));
        long long redrawn = 0;
        for (const SDL_Rect& r : front_->renderer().lastChange().areas) redrawn += static_cast<long long>(r.w) * r.h;
        EXPECT_LE(static_cast<double>(redrawn), change.mostRedrawn * kWidth * kHeight)
            << change.what << ": only around the tiles that changed, though the board is one batch";
        front_->renderer().Invalidate();
        const std::vector<Uint32> whole = Picture("whole-" + std::to_string(step++));
        EXPECT_EQ(Differences(partial, whole, 0), 0) << change.what;
    }
}

}  // namespace
