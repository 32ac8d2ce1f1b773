// The scene renderer, checked on captured frames: what each widget draws, where, and in what colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/random.h"
#include "engine/widgets/particle_effect.h"
#include "engine/widgets/polyline.h"
#include "platform/sdl/emoji_pictures.h"
#include "render_fixture.h"

using namespace engine;
using namespace sdl_test;

namespace {
const Color kRed = Color::FromBytes(220, 40, 40);
const Color kBlue = Color::FromBytes(40, 60, 220);
const Color kWhite = Color::White();
// The canvas colour the renderer clears to.
constexpr int kBgR = 24, kBgG = 24, kBgB = 32;

bool IsBackground(Rgba c) { return Near(c, kBgR, kBgG, kBgB, 2); }
bool IsRed(Rgba c) { return Near(c, 220, 40, 40, 3); }
bool IsBlue(Rgba c) { return Near(c, 40, 60, 220, 3); }
}  // namespace

class SceneRender : public RenderFixture {};

TEST_F(SceneRender, PlainPanelFillsItsRectangleOnly) {
    Panel("panel", {100, 200}, {300, 200}, kRed);
    Shoot("panel");
    EXPECT_TRUE(IsRed(Pixel({100, 200})));
    EXPECT_TRUE(IsRed(Pixel({-40, 110})));         // near the bottom-left corner, inside
    EXPECT_TRUE(IsBackground(Pixel({-60, 200})));  // left of it
    EXPECT_TRUE(IsBackground(Pixel({100, 320})));  // above it
}

TEST_F(SceneRender, TintAndOpacityBlendOverWhatIsBelow) {
    Panel("white", {0, 0}, {1080, 1920}, kWhite);
    Panel("tinted", {-200, 0}, {300, 300}, Color{1.0f, 0.0f, 0.0f, 0.5f});
    auto* parent = Object("faded parent", {200, 0}, {300, 300});
    parent->alpha = 0.5f;
    Panel("child", {0, 0}, {300, 300}, Color::FromBytes(0, 0, 255), parent);
    Shoot("tint");
    EXPECT_TRUE(Near(Pixel({-200, 0}), 255, 128, 128, 3));  // half red over white
    EXPECT_TRUE(Near(Pixel({200, 0}), 128, 128, 255, 3));   // the parent's opacity reaches the child
}

// However a shape is cut into triangles, no part of it is blended twice, left out or filled past its
// outline: a wide panel of each kind, see-through or not, is one colour all over its inside, and the
// corners a rounded one cuts off stay clear.
TEST_F(SceneRender, AShapeIsEvenlyFilledAllOverAndNoFurther) {
    const ImageShape shapes[] = {ImageShape::Rectangle, ImageShape::RoundedRectangle, ImageShape::Circle};
    const Color inks[] = {Color::FromBytes(92, 58, 40, 215), Color::FromBytes(92, 58, 40)};
    for (ImageShape shape : shapes)
        for (const Color& ink : inks) {
            Image* back = Panel("white", {0, 0}, {1080, 1920}, kWhite);
            Image* panel = Panel("ink", {0, 100}, {960, 340}, ink);
            panel->shape = shape;
            Shoot("shape");
            const std::string what = "shape " + std::to_string(static_cast<int>(shape)) + ", opacity " +
                                     std::to_string(ink.a);
            const Rgba middle = Pixel({0, 100});
            int uneven = 0;
            for (float x = -450; x <= 450; x += 25)
                for (float y = -50; y <= 250; y += 25) {
                    const float ex = x / 470.0f, ey = (y - 100.0f) / 160.0f;
                    if (shape == ImageShape::Circle && ex * ex + ey * ey > 1.0f) continue;
                    if (!Near(Pixel({x, y}), middle.r, middle.g, middle.b, 1)) ++uneven;
                }
            EXPECT_EQ(uneven, 0) << what;
            EXPECT_FALSE(Near(middle, 255, 255, 255, 10)) << what;
            if (shape == ImageShape::RoundedRectangle) {
                EXPECT_TRUE(Near(Pixel({-479, 269}), 255, 255, 255, 2)) << what;
                EXPECT_TRUE(Near(Pixel({479, -69}), 255, 255, 255, 2)) << what;
            }
            back->gameObject()->SetActive(false);
            panel->gameObject()->SetActive(false);
        }
}

TEST_F(SceneRender, InactiveObjectsAndDisabledWidgetsAreNotDrawn) {
    auto* hidden = Panel("hidden", {-200, 0}, {200, 200}, kRed);
    Panel("child of hidden", {0, 0}, {100, 100}, kBlue, hidden->gameObject());
    hidden->gameObject()->SetActive(false);
    auto* disabled = Panel("disabled", {200, 0}, {200, 200}, kRed);
    disabled->SetEnabled(false);
    Panel("child of disabled", {0, 0}, {100, 100}, kBlue, disabled->gameObject());
    Shoot("inactive");
    EXPECT_TRUE(IsBackground(Pixel({-200, 0})));
    EXPECT_TRUE(IsBackground(Pixel({200, 80})));
    EXPECT_TRUE(IsBlue(Pixel({200, 0})));  // a disabled image hides itself, not its children
}

TEST_F(SceneRender, LaterSiblingsDrawOverEarlierOnes) {
    auto* under = Panel("under", {0, 0}, {300, 300}, kRed);
    Panel("over", {0, 0}, {100, 100}, kBlue);
    Shoot("order");
    EXPECT_TRUE(IsBlue(Pixel({0, 0})));
    under->gameObject()->SetSiblingIndex(5);
    Shoot("order_swapped");
    EXPECT_TRUE(IsRed(Pixel({0, 0})));
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    Vec2 filled;
    Vec2 empty;
};

TEST_F(SceneRender, FillAmountCutsTheImage) {
    const FillCase cases[] = {
        {"horizontal half", FillMethod::Horizontal, 0.5f, {-150, 0}, {150, 0}},
        {"horizontal edge", FillMethod::Horizontal, 0.5f, {-10, 0}, {10, 0}},
        {"vertical quarter", FillMethod::Vertical, 0.25f, {0, -80}, {0, 0}},
        {"radial quarter", FillMethod::Radial360, 0.25f, {80, 80}, {-80, 80}},
        {"radial three quarters", FillMethod::Radial360, 0.75f, {-80, -80}, {-80, 80}},
        {"empty", FillMethod::Horizontal, 0.0f, {0, 0}, {-140, 0}},
    };
    auto* bar = Panel("bar", {0, 0}, {400, 300}, kRed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->fillMethod = c.method;
        bar->SetFillAmount(c.amount);
        Shoot(std::string("fill_") + c.name);
        if (c.amount > 0.0f) {
            EXPECT_TRUE(IsRed(Pixel(c.filled)));
        }
        EXPECT_TRUE(IsBackground(Pixel(c.empty)));
    }
}

TEST_F(SceneRender, HalfFilledBarCoversHalfItsArea) {
    auto* bar = Panel("time bar", {0, 0}, {800, 60}, kRed);
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    Shoot("half_bar");
    const int red = CountPixels({-400, -30, 800, 60}, IsRed);
    EXPECT_NEAR(red, 400 * 30 / 2, 400 * 30 / 2 / 20);  // output is half scale: 400 x 30 pixels in all
}

TEST_F(SceneRender, ShapesHaveRoundedCornersAndCircles) {
    auto* rounded = Panel("rounded", {-250, 0}, {300, 300}, kRed);
    rounded->shape = ImageShape::RoundedRectangle;
    rounded->cornerRadius = 80;
    auto* circle = Panel("circle", {250, 0}, {300, 300}, kBlue);
    circle->shape = ImageShape::Circle;
    Shoot("shapes");
    EXPECT_TRUE(IsBackground(Pixel({-395, 145})));  // the very corner is cut away
    EXPECT_TRUE(IsRed(Pixel({-395, 0})));           // the middle of the left side is not
    EXPECT_TRUE(IsBackground(Pixel({120, 130})));   // outside the circle, inside its box
    EXPECT_TRUE(IsBlue(Pixel({250, 140})));
}

TEST_F(SceneRender, TileIsARaisedFaceOnADarkerEdgeInItsTint) {
    // 292 units wide: the edge is 12 units (6 pixels at this half-scale output), inset by half of it.
    const struct {
        const char* name;
        Color tint;
        int faceR, faceG, faceB;
        int edgeR, edgeG, edgeB;
    } cases[] = {
        {"white", kWhite, 255, 255, 255, 199, 189, 168},
        {"selected red", kRed, 220, 40, 40, 172, 30, 26},
    };
    auto* tile = Panel("tile", {0, 0}, {292, 292}, kWhite);
    tile->shape = ImageShape::Tile;
    tile->cornerRadius = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tile->color = c.tint;
        Shoot(std::string("tile_") + c.name);
        auto face = [&](Rgba p) { return Near(p, c.faceR, c.faceG, c.faceB, 3); };
        auto edge = [&](Rgba p) { return Near(p, c.edgeR, c.edgeG, c.edgeB, 3); };
        EXPECT_TRUE(face(Pixel({0, 0})));
        EXPECT_TRUE(face(Pixel({-130, 0})));         // the face reaches the left side
        EXPECT_TRUE(face(Pixel({0, 132})));          // and the top
        EXPECT_TRUE(edge(Pixel({134, 0})));          // the edge shows along the right
        EXPECT_TRUE(edge(Pixel({0, -134})));         // and along the bottom
        EXPECT_TRUE(IsBackground(Pixel({0, 150})));  // the inset keeps the tile inside its rectangle
        EXPECT_TRUE(IsBackground(Pixel({150, 0})));
        EXPECT_TRUE(IsBackground(Pixel({-140, 140})));  // a rounded corner
    }
}

TEST_F(SceneRender, RotationAndScaleComeFromTheTransform) {
    auto* bar = Panel("bar", {0, 0}, {400, 40}, kRed);
    bar->gameObject()->transform.localRotation = 90.0f;
    auto* scaled = Panel("scaled", {300, 0}, {50, 50}, kBlue);
    scaled->gameObject()->transform.localScale = {3.0f, 3.0f, 1.0f};
    Shoot("transform");
    EXPECT_TRUE(IsRed(Pixel({0, 180})));  // a wide bar turned upright
    EXPECT_TRUE(IsBackground(Pixel({150, 0})));
    EXPECT_TRUE(IsBlue(Pixel({360, 60})));  // 150 x 150 after scaling
}

TEST_F(SceneRender, TextIsDrawnInItsColourAndAligned) {
    Panel("card", {0, 0}, {1080, 1920}, kWhite);

    auto* go = Object("label", {0, 0}, {800, 120});
    auto* text = go->AddComponent<Text>();
    text->text = "Score 120";
    text->fontSize = 80;
    text->color = Color::Black();
    auto dark = [](Rgba c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    const TextAlign cases[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    for (const auto& c : cases) {
        text->alignment = c;
        Shoot("text");
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_GT(CountPixels({-400, -60, 800, 120}, dark), 500);
        EXPECT_EQ(CountPixels({-540, 100, 1080, 200}, dark), 0);  // nothing above the label
        // The first inked column sits where the alignment puts it (within a fifth of the label).
        int firstColumn = 9999;
        for (float x = -540; x < 540; x += 2)
            if (CountPixels({x, -60, 2, 120}, dark) > 0) {
                firstColumn = static_cast<int>(x);
                break;
            }
        if (c == TextAlign::Left) {
            EXPECT_NEAR(firstColumn, -400, 30);
        } else if (c == TextAlign::Right) {
            EXPECT_GT(firstColumn, -100);
        } else {
            EXPECT_GT(firstColumn, -350);
            EXPECT_LT(firstColumn, -100);
        }
    }
    text->color = kRed;
    Shoot("text_red");
    EXPECT_GT(CountPixels({-400, -60, 800, 120}, IsRed), 300);
}

TEST_F(SceneRender, MissingUiFontFallsBackToDejaVuWithOneWarning) {
    LogCapture log;
    front_->renderer().fonts().SetFontFiles("ui", {"/nonexistent/Comfortaa-Regular.ttf", ""});
    Panel("card", {0, 0}, {1080, 1920}, kWhite);
    const int sizes[] = {40, 80};
    for (int i = 0; i < 2; ++i) {
        auto* text = Object("label", {0, 200.0f * static_cast<float>(i)}, {800, 120})->AddComponent<Text>();
        text->text = "Level 7";
        text->fontSize = sizes[i];
        text->color = Color::Black();
    }
    Shoot("font_fallback");
    Shoot("font_fallback");
    auto dark = [](Rgba c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    EXPECT_GT(CountPixels({-400, -60, 800, 120}, dark), 100);
    EXPECT_GT(CountPixels({-400, 140, 800, 120}, dark), 200);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SceneRender, TextTexturesAreMadeOncePerText) {
    auto* text = Object("label", {0, 0}, {800, 120})->AddComponent<Text>();
    text->text = "Level 3";
    for (int i = 0; i < 5; ++i) world_->Frame(1.0 / 60.0);
    EXPECT_EQ(front_->renderer().texts().builds(), 1);
    text->color = kRed;  // recoloured by tinting, not rebuilt
    text->gameObject()->alpha = 0.5f;
    world_->Frame(1.0 / 60.0);
    EXPECT_EQ(front_->renderer().texts().builds(), 1);
    text->text = "Level 4";
    world_->Frame(1.0 / 60.0);
    EXPECT_EQ(front_->renderer().texts().builds(), 2);
}

TEST_F(SceneRender, LinesBrokenByHandKeepTheirWordsWhenTheyJustFit) {
    // At 20 pixels the first line is 470 of the 480 pixels the label allows; it must not lose "line".
    const std::string first = "Tap two matching tiles. They pair when a line";
    const std::string second = "with at most two turns joins them.";
    sdl::TextTextures& texts = front_->renderer().texts();
    const int oneLine = texts.Get(first, "ui", 20, false, 480, TextAlign::Center).height;
    ASSERT_GT(oneLine, 0);
    const struct {
        std::string text;
        int lines;
    } cases[] = {
        {first + "\n" + second, 2},
        {first + "\n\n" + second, 3},  // an empty line keeps its height
        {first + "\n", 2},
        {first + " " + second, 2},  // a long line still wraps by itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const sdl::TextTexture made = texts.Get(c.text, "ui", 20, false, 480, TextAlign::Center);
        EXPECT_NEAR(made.height, c.lines * oneLine, 2);
        EXPECT_LE(made.width, 480);
    }
}

TEST_F(SceneRender, PolylineDrawsThroughItsPointsInItsParentsSpace) {
    auto* board = Object("board", {100, 0}, {10, 10});
    auto* lineObject = Object("line", {500, 500}, {10, 10}, board);  // its own offset does not move the points
    auto* line = lineObject->AddComponent<Polyline>();
    line->points = {{-300, -200}, {-300, 200}, {200, 200}};
    line->lineWidth = 20;
    line->color = kRed;
    Shoot("polyline");
    EXPECT_TRUE(IsRed(Pixel({-200, 0})));  // on the upright leg (board is 100 to the right)
    EXPECT_TRUE(IsRed(Pixel({-193, 0})));  // 20 units wide: 10 either side of the points
    EXPECT_TRUE(IsBackground(Pixel({-186, 0})));
    EXPECT_TRUE(IsRed(Pixel({100, 200})));   // on the top leg
    EXPECT_TRUE(IsRed(Pixel({-206, 206})));  // the corner is filled, not notched
    EXPECT_TRUE(IsBackground(Pixel({0, 0})));
    EXPECT_TRUE(IsBackground(Pixel({-200, -240})));  // past the end
}

TEST_F(SceneRender, EmojiTileShowsThePictureInsideItsRectangle) {
    auto* tile = Panel("tile", {0, 0}, {240, 240}, kWhite);
    tile->shape = ImageShape::RoundedRectangle;
    auto* picture = Panel("picture", {0, 0}, {200, 200}, kWhite, tile->gameObject());
    picture->sprite = Sprite::Make("emoji:1F415");  // dog
    picture->preserveAspect = true;
    Shoot("emoji_tile");
    // The dog is many colours on the white tile; white corners stay white and nothing spills out.
    int coloured = CountPixels({-100, -100, 200, 200}, [](Rgba c) { return !(c.r > 245 && c.g > 245 && c.b > 245); });
    EXPECT_GT(coloured, 2000);
    EXPECT_TRUE(Near(Pixel({-110, 110}), 255, 255, 255, 2));
    EXPECT_EQ(CountPixels({-300, 130, 600, 100}, [](Rgba c) { return !IsBackground(c); }), 0);
}

// Only the copies at the sizes drawn are kept: a new size draws the picture again rather than keeping
// its full-size original around, and a size drawn every frame is made once.
TEST_F(SceneRender, EmojiPicturesAreMadeAtNativeSizeAndKeptOnlyAtTheSizesDrawn) {
    if (!front_->renderer().sprites().emoji().fontAvailable()) GTEST_SKIP() << "Noto Color Emoji is not installed";
    SDL_Surface* native = front_->renderer().sprites().emoji().Render({0x1F415});
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->w, 136);  // the font's colour bitmap, not a smaller rendering blown up
    EXPECT_EQ(native->h, 128);
    SDL_FreeSurface(native);

    auto* picture = Panel("picture", {0, 0}, {200, 200}, kWhite);
    picture->sprite = Sprite::Make("emoji:1F415");
    const sdl::SpriteTextures& sprites = front_->renderer().sprites();
    for (int i = 0; i < 5; ++i) world_->Frame(1.0 / 60.0);
    EXPECT_EQ(sprites.pictureBuilds(), 1);
    EXPECT_EQ(sprites.textureBuilds(), 1);
    picture->gameObject()->transform.sizeDelta = {400, 400};  // a bigger tile: the picture again, one more copy
    for (int i = 0; i < 5; ++i) world_->Frame(1.0 / 60.0);
    EXPECT_EQ(sprites.pictureBuilds(), 2);
    EXPECT_EQ(sprites.textureBuilds(), 2);
    EXPECT_EQ(sprites.texturesHeld(), 2u);
    EXPECT_TRUE(sprites.Knows("emoji:1F415"));
}

// Many sizes come and go (a burst's pictures shrink as they fly): the ones not drawn for a while are
// dropped once many are held, and those still drawn stay.
TEST_F(SceneRender, SpriteSizesNotDrawnForAWhileAreDropped) {
    std::vector<Image*> pictures;
    for (int i = 0; i < 12; ++i) {  // twelve animals at a dozen sizes each: well over the sizes kept at least
        pictures.push_back(Panel("picture", {-400.0f + 70.0f * static_cast<float>(i), 0}, {10, 10}, kWhite));
        char id[16];
        std::snprintf(id, sizeof id, "emoji:%X", 0x1F400 + i);
        pictures.back()->sprite = Sprite::Make(id);
    }
    auto* steady = Panel("steady", {300, 300}, {200, 200}, kWhite);
    steady->sprite = Sprite::Make("emoji:1F431");
    const sdl::SpriteTextures& sprites = front_->renderer().sprites();
    for (int size = 10; size < 200; size += 4) {
        for (Image* picture : pictures)
            picture->gameObject()->transform.sizeDelta = {static_cast<float>(size), static_cast<float>(size)};
        world_->Frame(1.0 / 60.0);
    }
    for (Image* picture : pictures) picture->gameObject()->SetActive(false);
    const size_t many = sprites.texturesHeld();
    for (int i = 0; i < 700; ++i) world_->Frame(1.0 / 60.0);  // over ten seconds at 60 frames a second
    EXPECT_LT(sprites.texturesHeld(), many);
    const int builds = sprites.textureBuilds();
    world_->Frame(1.0 / 60.0);
    EXPECT_EQ(sprites.textureBuilds(), builds);  // what is still drawn was kept
}

TEST_F(SceneRender, TintedEmojiIsTinted) {
    Panel("card", {0, 0}, {1080, 1920}, kWhite);
    auto* picture = Panel("picture", {0, 0}, {400, 400}, Color::FromBytes(0, 0, 0));
    picture->sprite = Sprite::Make("emoji:1F411");  // sheep: mostly white, so black tint shows as dark
    Shoot("emoji_tinted");
    int dark = CountPixels({-200, -200, 400, 400}, [](Rgba c) { return c.r < 20 && c.g < 20 && c.b < 20; });
    EXPECT_GT(dark, 5000);
}

TEST_F(SceneRender, ParticlesAppearAroundTheEffectAndFade) {
    Random::Seed(7);
    auto* effect = Object("burst", {0, 0}, {10, 10})->AddComponent<ParticleEffect>();
    effect->colors = {kRed};
    effect->count = 30;
    effect->startScale = 40;
    world_->Frame(1.0 / 60.0);
    effect->Play();
    for (int i = 0; i < 6; ++i) world_->Frame(1.0 / 60.0);
    Shoot("particles");
    auto reddish = [](Rgba c) { return c.r > 120 && c.g < 90; };
    EXPECT_GT(CountPixels({-300, -300, 600, 600}, reddish), 100);
    for (int i = 0; i < 60; ++i) world_->Frame(1.0 / 60.0);
    Shoot("particles_gone");
    EXPECT_EQ(CountPixels({-540, -960, 1080, 1920}, reddish), 0);
}

TEST_F(SceneRender, UnknownSpriteDrawsAPlainPanelAndWarnsOnce) {
    LogCapture log;
    auto* image = Panel("mystery", {0, 0}, {200, 200}, kRed);
    image->sprite = Sprite::Make("picture-that-does-not-exist");
    Shoot("unknown_sprite");
    Shoot("unknown_sprite");
    EXPECT_TRUE(IsRed(Pixel({0, 0})));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(SceneRender, CaptureBeforeAnyFrameFails) {
    EXPECT_FALSE(front_->renderer().Capture(OutputDir() + "/never.png"));
}

class WideRender : public RenderFixture {
protected:
    WideRender() {
        width_ = 1000;
        height_ = 1000;
    }
};

TEST_F(WideRender, ShowsTheColumnInTheMiddleAndWhatLiesBesideIt) {
    Panel("full", {0, 0}, {1080, 1920}, kRed);
    Panel("beside", {800, 0}, {400, 400}, kBlue);  // right of the portrait column, still on screen
    Shoot("wide");
    // 1000 high: scale 1000/1920, the column 563 wide in the middle, 218 or 219 pixels of screen each side.
    EXPECT_TRUE(Near(OutputPixel(100, 500), 24, 24, 32, 0)) << "nothing is drawn there but the canvas colour";
    EXPECT_TRUE(IsRed(OutputPixel(500, 500)));
    EXPECT_TRUE(IsRed(OutputPixel(225, 10)));
    EXPECT_TRUE(IsBlue(OutputPixel(900, 500))) << "the panel beside the column is drawn";
}

class MissingEmojiFont : public RenderFixture {
protected:
    MissingEmojiFont() { rendererOptions_.emojiFontPath = "/nonexistent/NotoColorEmoji.ttf"; }
};

TEST_F(MissingEmojiFont, TilesFallBackToLetteredShapesWithOneWarning) {
    LogCapture log;
    Panel("card", {0, 0}, {1080, 1920}, kWhite);
    auto* dog = Panel("dog", {-200, 0}, {200, 200}, kWhite);
    dog->sprite = Sprite::Make("emoji:1F415");
    auto* cat = Panel("cat", {200, 0}, {200, 200}, kWhite);
    cat->sprite = Sprite::Make("emoji:1F408");
    Shoot("emoji_fallback");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    SDL_Color dogColour = sdl::FallbackLookFor(0x1F415).colour;
    SDL_Color catColour = sdl::FallbackLookFor(0x1F408).colour;
    auto like = [](SDL_Color c) { return [c](Rgba p) { return Near(p, c.r, c.g, c.b, 4); }; };
    EXPECT_GT(CountPixels({-300, -100, 200, 200}, like(dogColour)), 2000);
    EXPECT_GT(CountPixels({100, -100, 200, 200}, like(catColour)), 2000);
}

namespace {
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BuildBusyScene() {
    auto make = [](const char* name, Vec2 at, Vec2 size, Color c) {
        auto* go = GameObject::Create(name);
        go->transform.localPosition = {at.x, at.y, 0};
        go->transform.sizeDelta = size;
        auto* image = go->AddComponent<Image>();
        image->color = c;
        return image;
    };
    make("backdrop", {0, 0}, {1080, 1920}, Color::FromBytes(255, 244, 226));
    auto* board = make("board", {0, 100}, {900, 1100}, Color::FromBytes(255, 224, 178));
    board->shape = ImageShape::RoundedRectangle;
    const char* ids[] = {"emoji:1F415", "emoji:1F408", "emoji:1F405", "emoji:1F427"};
    for (int i = 0; i < 4; ++i) {
        auto* tile = make("tile", {-300.0f + 200.0f * static_cast<float>(i), 300}, {180, 180}, Color::White());
        tile->sprite = Sprite::Make(ids[i]);
        tile->gameObject()->transform.localRotation = 10.0f * static_cast<float>(i);
    }
    auto* timer = make("timer", {0, -600}, {300, 300}, Color::FromBytes(86, 180, 170));
    timer->shape = ImageShape::Circle;
    timer->fillMethod = FillMethod::Radial360;
    timer->SetFillAmount(0.62f);
    auto* label = GameObject::Create("label");
    label->transform.sizeDelta = {900, 120};
    label->transform.localPosition = {0, 800, 0};
    auto* text = label->AddComponent<Text>();
    text->text = "Level 12 - Score 340";
    text->color = Color::FromBytes(92, 58, 40);
    auto* line = GameObject::Create("line")->AddComponent<Polyline>();
    line->points = {{-300, 300}, {-300, 450}, {100, 450}, {100, 300}};
    line->color = Color::FromBytes(255, 138, 76);
    auto* burst = GameObject::Create("burst")->AddComponent<ParticleEffect>();
    burst->colors = {Color::FromBytes(255, 196, 61), Color::FromBytes(255, 138, 76)};
    burst->playOnEnable = true;
}
}  // namespace

TEST(SceneRenderRepeat, SameSceneGivesTheSamePixelsEveryRun) {
    std::string shots[2];
    for (int run = 0; run < 2; ++run) {
        Random::Seed(99);
        sdl::WindowOptions options;
        options.headless = true;
        sdl::FrontEnd front(options);
        ASSERT_TRUE(front.ok()) << front.error();
        World world({&front.renderer(), nullptr, nullptr, nullptr});
        BuildBusyScene();
        for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);
        shots[run] = OutputDir() + "/repeat_" + std::to_string(run) + ".png";
        world.RequestCapture(shots[run]);
        world.Frame(1.0 / 60.0);
    }
    std::string a = ReadBytes(shots[0]), b = ReadBytes(shots[1]);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
}

TEST_F(SceneRender, TextKeptOnScreenShiftsInsideTheCanvasAndCarriesItsOutline) {
    Panel("card", {0, 0}, {1080, 1920}, kWhite);
    auto* go = Object("score", {-500, 0}, {600, 120});  // centred near the left edge: half of it is off
    auto* text = go->AddComponent<Text>();
    text->text = "Cretaceous Combo+70";
    text->fontSize = 56;
    text->color = Color::Black();
    auto dark = [](Rgba c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    auto red = [](Rgba c) { return c.r > 200 && c.g < 80 && c.b < 80; };

    Shoot("text_off_edge");
    const int clipped = CountPixels({-540, -60, 1080, 120}, dark);
    text->keepOnScreen = true;
    Shoot("text_kept_on_screen");
    const int whole = CountPixels({-540, -60, 1080, 120}, dark);
    EXPECT_GT(whole, clipped * 3 / 2);                  // the letters that fell off the left edge are back
    EXPECT_EQ(go->transform.localPosition.x, -500.0f);  // drawn shifted; the object stays put

    text->outlineColor = Color::FromBytes(255, 0, 0);
    text->outlineWidth = 4.0f;
    Shoot("text_outlined");
    EXPECT_GT(CountPixels({-540, -70, 1080, 140}, red), 200);  // a red ring around the black letters
    EXPECT_GT(CountPixels({-540, -60, 1080, 120}, dark), whole / 2);
}

// SDL's software renderer drops a whole textured quad when a texture coordinate lies a rounding error
// outside the texture. Where a label lands, in a window of this shape, decides whether its coordinates
// come out as such: at these heights the result card's "Play again" or "Home" went blank.
class OddWindowRender : public RenderFixture {
protected:
    void SetUp() override {
        width_ = 700;
        height_ = 700;
        RenderFixture::SetUp();
    }
};

TEST_F(OddWindowRender, ALabelIsDrawnWhereverItStands) {
    Panel("card", {0, 0}, {1080, 1920}, kWhite);
    auto* text = Object("label", {0, 0}, {560, 140})->AddComponent<Text>();
    text->text = "Play again";
    text->fontSize = 56;
    text->color = Color::Black();
    auto dark = [](Rgba c) { return c.r < 100 && c.g < 100 && c.b < 100; };
    for (const float y : {-565.0f, -334.0f, -222.0f, 58.0f, 310.0f, 478.0f}) {
        text->gameObject()->transform.localPosition.y = y;
        Shoot("label_at_height");
        EXPECT_GT(CountPixels({-280, y - 70, 560, 140}, dark), 100) << "no label at " << y;
    }
}
