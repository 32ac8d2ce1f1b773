// The main loop, headless and in a real window (under Xvfb when there is no display): frames run at
// most at the target rate, the last one is written as PNG, mouse and touch input pushed into SDL's
// queue reaches the scene once, and texts stay sharp on the window's filtering renderer.
#include "platform/sdl/window_loop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "platform/sdl/front_end.h"
#include "render_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The X11 and GL client libraries keep a few buffers of their own when a window closes, in code the
// leak report cannot even name; what this test allocates itself is checked by the other tests.
#define PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS __lsan::ScopedDisabler windowSystemLeaks
#else
#define PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS
#endif

using namespace engine;

namespace {
Button* BuildScene(int* clicks) {
    auto* backdrop = GameObject::Create("backdrop");
    backdrop->transform.sizeDelta = {1080, 1920};
    backdrop->AddComponent<Image>()->color = Color::FromBytes(255, 244, 226);
    auto* go = GameObject::Create("play button");
    go->transform.sizeDelta = {500, 300};
    auto* image = go->AddComponent<Image>();
    image->color = Color::FromBytes(255, 138, 76);
    image->shape = ImageShape::RoundedRectangle;
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

// Which pointers pressed the object: mouse -1, fingers 0 and up.
class PointerIds : public Component, public IPointerDownHandler {
public:
    std::vector<int> downs;
    void OnPointerDown(const PointerEventData& e) override { downs.push_back(e.pointerId); }
};

// A real window of the given size that stays silent, run for that many frames (-1: driven by the test).
sdl::WindowOptions SilentWindow(int width, int height, int frames) {
    sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.frames = frames;
    options.audio = false;
    return options;
}

sdl_test::Rgba CentrePixel(const std::string& path) {
    sdl_test::Rgba out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    Uint32 v = static_cast<const Uint32*>(s->pixels)[(s->h / 2) * (s->pitch / 4) + s->w / 2];
    out = {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF), 255};
    SDL_FreeSurface(s);
    return out;
}
}  // namespace

TEST(WindowLoop, TargetFrameRateCapsHowOftenTurnsCome) {
    const struct {
        int target;
        double spent, wait;
    } cases[] = {
        {-1, 0.001, 0.0},  // no target: as fast as vsync allows
        {0, 0.001, 0.0},     {30, 0.010, 1.0 / 30 - 0.010},
        {60, 0.0, 1.0 / 60}, {60, 0.020, 0.0},  // a slow turn is not made slower still
    };
    for (const auto& c : cases) EXPECT_NEAR(sdl::FrameWaitSeconds(c.target, c.spent), c.wait, 1e-9) << c.target;
}

TEST(WindowLoop, HeadlessRunStepsFixedFramesAndWritesTheLastOne) {
    sdl::WindowOptions options;
    options.headless = true;
    options.frames = 5;
    options.screenshot = sdl_test::OutputDir() + "/headless_run.png";
    {
        std::ofstream stale(options.screenshot);
        stale << "old";
    }
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    World world({&front.renderer(), &front.audio(), nullptr, nullptr});
    int clicks = 0;
    BuildScene(&clicks);
    EXPECT_EQ(sdl::RunWindow(world, front), 0);
    EXPECT_EQ(world.frameCount(), 5u);
    EXPECT_NEAR(world.realtimeSinceStartup(), 5.0 / 60.0, 1e-9);
    EXPECT_TRUE(sdl_test::Near(CentrePixel(options.screenshot), 255, 138, 76, 2));
}

// Asks the program to end in its third frame, as the start page's quit question does.
class QuitInThirdFrame : public Component {
protected:
    void Update() override {
        if (++frames_ == 3) Application::Quit();
    }

private:
    int frames_ = 0;
};

TEST(WindowLoop, AQuitRequestEndsTheRunAfterItsFrame) {
    sdl::WindowOptions options;
    options.headless = true;
    options.frames = 100;
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    World world({&front.renderer(), &front.audio(), nullptr, nullptr});
    GameObject::Create("quitter")->AddComponent<QuitInThirdFrame>();
    EXPECT_EQ(sdl::RunWindow(world, front), 0);
    EXPECT_EQ(world.frameCount(), 3u);
}

TEST(WindowLoop, RealWindowDrawsReactsToTheMouseAndCapturesItsFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; the suite runs this under xvfb-run";
    PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS;
    sdl::WindowOptions options = SilentWindow(270, 480, 4);
    options.screenshot = sdl_test::OutputDir() + "/window_run.png";
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    World world({&front.renderer(), &front.audio(), nullptr, nullptr});
    int clicks = 0;
    BuildScene(&clicks);

    int w = 0, h = 0;
    SDL_GetWindowSize(front.video().window(), &w, &h);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.windowID = SDL_GetWindowID(front.video().window());
    e.button.x = w / 2;
    e.button.y = h / 2;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);

    EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "dummy");  // even after headless runs in this process
    EXPECT_EQ(sdl::RunWindow(world, front), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));
    EXPECT_TRUE(sdl_test::Near(CentrePixel(options.screenshot), 255, 138, 76, 2));
}

TEST(WindowLoop, RealWindowCountsATouchTapOnceThoughSdlAlsoSendsItsMouseCopy) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; the suite runs this under xvfb-run";
    PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS;
    sdl::WindowOptions options = SilentWindow(270, 480, 4);
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    World world({&front.renderer(), &front.audio(), nullptr, nullptr});
    int clicks = 0;
    PointerIds* pointers = BuildScene(&clicks)->gameObject()->AddComponent<PointerIds>();

    // A finger down and up within one frame, each followed by the mouse event a touch screen driver
    // makes up from it (those carry SDL_TOUCH_MOUSEID).
    const Uint32 windowId = SDL_GetWindowID(front.video().window());
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event finger{};
        finger.type = type;
        finger.tfinger.touchId = 1;
        finger.tfinger.fingerId = 3;
        finger.tfinger.x = 0.5f;
        finger.tfinger.y = 0.5f;
        finger.tfinger.windowID = windowId;
        SDL_PushEvent(&finger);
        SDL_Event mouse{};
        mouse.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        mouse.button.which = SDL_TOUCH_MOUSEID;
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.windowID = windowId;
        mouse.button.x = options.width / 2;
        mouse.button.y = options.height / 2;
        SDL_PushEvent(&mouse);
    }

    EXPECT_EQ(sdl::RunWindow(world, front), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pointers->downs, std::vector<int>{0});  // the finger's, not the mouse copy's
}

namespace {
// Pixels of a captured frame inside [x0, x1) x [y0, y1) that are dark (solid ink) and half-tone.
void CountInk(const std::string& path, int x0, int y0, int x1, int y1, int* solid, int* halftone) {
    *solid = *halftone = 0;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << path;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int red = static_cast<int>((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 16) &
                                             0xFF);
            if (red < 30)
                ++*solid;
            else if (red < 225)
                ++*halftone;
        }
    SDL_FreeSurface(s);
}
}  // namespace

TEST(WindowLoop, RealWindowKeepsTextSharpWhereverItsLabelSits) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; the suite runs this under xvfb-run";
    PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS;
    const sdl::WindowOptions options = SilentWindow(540, 960, -1);
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    World world({&front.renderer(), nullptr, nullptr, nullptr});
    auto* card = GameObject::Create("card");
    card->transform.sizeDelta = {1080, 1920};
    card->AddComponent<Image>()->color = Color::White();
    auto* label = GameObject::Create("label");
    label->transform.sizeDelta = {800, 120};
    auto* text = label->AddComponent<Text>();
    text->text = "Illinois lit mill";  // upright stems, which a half-pixel shift smears most
    text->fontSize = 60;
    text->color = Color::Black();

    // Half scale: 1 unit is half a pixel, 0.5 a quarter.
    int solidAtZero = 0, halftoneAtZero = 0;
    for (float x : {0.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(x);
        label->transform.localPosition = {x, 0.3f, 0.0f};
        const std::string path = sdl_test::OutputDir() + "/sharp_text.png";
        world.RequestCapture(path);
        world.Frame(1.0 / 60.0);
        int solid = 0, halftone = 0;
        CountInk(path, 60, 440, 480, 520, &solid, &halftone);
        if (x == 0.0f) {
            solidAtZero = solid;
            halftoneAtZero = halftone;
            EXPECT_GT(solid, 300);
        } else {
            EXPECT_EQ(solid, solidAtZero);
            EXPECT_EQ(halftone, halftoneAtZero);
        }
    }
}

namespace {
// What the window's output holds now (before it is presented).
std::vector<Uint32> OutputPixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    for (Uint32& p : pixels) p |= 0xFF000000u;  // the output's alpha channel is not shown
    return pixels;
}
}  // namespace

// On both drawing paths: GL with a kept frame texture, and SDL's software renderer, which keeps its
// picture in the window's surface and shows only the parts drawn again.
TEST(WindowLoop, RealWindowShowsAPartlyRedrawnFrameAsIfItWereDrawnWhole) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; the suite runs this under xvfb-run";
    PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS;
    for (const char* path : {"opengl", "software"}) {
        SCOPED_TRACE(path);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, path);
        sdl::FrontEnd front(SilentWindow(270, 480, -1));
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        ASSERT_TRUE(front.ok()) << front.error();
        World world({&front.renderer(), nullptr, nullptr, nullptr});
        int clicks = 0;
        GameObject* button = BuildScene(&clicks)->gameObject();
        auto* label = GameObject::Create("label");
        label->transform.sizeDelta = {800, 120};
        label->transform.localPosition = {0, -600, 0};
        auto* text = label->AddComponent<Text>();
        text->text = "Score 10";
        text->color = Color::Black();
        world.Frame(1.0 / 60.0);
        front.video().Present();

        const std::function<void()> changes[] = {
            [&] { button->transform.localPosition.x += 37.0f; },
            [&] { button->transform.localRotation = 9.0f; },
            [&] { text->text = "Score 1250"; },
            [&] { label->alpha = 0.5f; },
        };
        for (const auto& change : changes) {
            change();
            world.Frame(1.0 / 60.0);
            ASSERT_TRUE(front.renderer().TakeFreshFrame());
            EXPECT_FALSE(front.renderer().lastChange().whole);
            const std::vector<Uint32> partial = OutputPixels(front.video().renderer());
            front.video().Present(&front.renderer().lastChange().areas);
            front.renderer().Invalidate();
            world.Frame(1.0 / 60.0);
            ASSERT_TRUE(front.renderer().TakeFreshFrame());
            const std::vector<Uint32> whole = OutputPixels(front.video().renderer());
            front.video().Present(&front.renderer().lastChange().areas);
            EXPECT_TRUE(partial == whole);
        }
    }
}
