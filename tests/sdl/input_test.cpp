// Window events to engine input: coordinates through the screen fit, taps counted once, the back key and
// the keys that move and press the focus, background.
#include <gtest/gtest.h>

#include <optional>

#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "platform/sdl/canvas_viewport.h"
#include "platform/sdl/event_translator.h"
#include "support/headless_world.h"

using namespace engine;
using sdl::CanvasViewport;
using sdl::EventTranslator;

namespace {
// Coordinates are in window points. The zero which stands for an ordinary mouse; tests pass
// SDL_TOUCH_MOUSEID for the mouse events SDL makes up from a touch. Zeroing the whole event first
// keeps fields not set here from holding leftovers.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Unlike the mouse, a finger's x and y are fractions of the window, so 0.5, 0.5 is its middle. The
// touchId stays 0, a device other than SDL_MOUSE_TOUCHID, unless a test overwrites it.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Modifiers stay at zero, which is KMOD_NONE; a test that needs Shift, Ctrl or Alt writes
// keysym.mod afterwards.
SDL_Event KeyPress(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Sits on the same object as the button and sees the raw presses and releases, so a test can tell
// a doubled press from a doubled click and check which pointer made it.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::pair<int, Vec2>> downs;
    int ups = 0;
    void OnPointerDown(const PointerEventData& e) override { downs.emplace_back(e.pointerId, e.position); }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
};
}  // namespace

// One output size with its expected fit. The insets go left, top, right, bottom, and scale is
// pixels per canvas unit for a canvas of 1080 x 1920 units.
struct ViewportCase {
    int w, h;
    engine::ScreenInsets insets;
    int x, y, rw, rh;  // where the portrait column lands, in pixels
    float scale;
};

TEST(CanvasViewport, PutsThePortraitColumnWholeInsideTheSafeArea) {
    // The smaller of the two ratios decides the scale, and the column is centred in what the
    // insets leave. In the last case 2280 x 1080 pixels remain: the height gives 1080 / 1920 =
    // 0.5625, the column is 607.5 wide, and it starts at 120 + (2280 - 607.5) / 2 = 956.25.
    const ViewportCase cases[] = {
        {1080, 1920, {}, 0, 0, 1080, 1920, 1.0f},                  // exact
        {540, 960, {}, 0, 0, 540, 960, 0.5f},                      // same shape, smaller
        {1920, 1920, {}, 420, 0, 1080, 1920, 1.0f},                // wider: screen on both sides
        {1080, 2400, {}, 0, 240, 1080, 1920, 1.0f},                // taller: screen above and below
        {1000, 1000, {}, 218, 0, 563, 1000, 1000.0f / 1920.0f},    // square
        {1080, 2400, {0, 120, 0, 80}, 0, 260, 1080, 1920, 1.0f},   // a notch and a home bar
        {2400, 1080, {120, 0, 0, 0}, 956, 0, 608, 1080, 0.5625f},  // landscape, notch on the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CanvasViewport v(c.w, c.h, c.insets);
        EXPECT_EQ(v.rect(), (sdl::PixelRect{0, 0, c.w, c.h})) << "the scene draws over the whole output";
        EXPECT_FLOAT_EQ(v.scale(), c.scale);
        // The canvas has its origin in the middle and y pointing up, while pixels count down from
        // the top left, so the top left corner is (-540, 960).
        Vec2 topLeft = v.CanvasToPixel({-540, 960});
        Vec2 bottomRight = v.CanvasToPixel({540, -960});
        // One pixel of tolerance covers fractional edges: the square case really starts at 218.75
        // and is 562.5 wide.
        EXPECT_NEAR(topLeft.x, c.x, 1.0f);
        EXPECT_NEAR(topLeft.y, c.y, 1.0f);
        EXPECT_NEAR(bottomRight.x - topLeft.x, c.rw, 1.0f);
        EXPECT_NEAR(bottomRight.y - topLeft.y, c.rh, 1.0f);
        // The way back must undo the way there. The point has unequal coordinates of opposite
        // sign, so swapped axes or a lost flip of y would show.
        Vec2 back = v.PixelToCanvas(v.CanvasToPixel({123, -456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, -456, 1e-3);
    }
}

// With no pixels the plain fit is 0 pixels to the unit, and going from pixels to units divides by
// that. Only a finite result is required, not a particular point.
TEST(CanvasViewport, ZeroSizedOutputDoesNotDivideByZero) {
    CanvasViewport v(0, 0);
    Vec2 p = v.PixelToCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// Tests feed SDL events to Handle and then Step the world, because clicks, pointer calls and key
// presses are looked at after a frame has run. Background, focus and quit are read straight after
// Handle.
class InputTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        // A wide window of 1000 x 500 points on a 2x screen: canvas 281 points wide in the middle.
        input.SetGeometry(1000, 500, 2000, 1000);
        auto* go = GameObject::Create("button");
        // At 500 points to 1920 units the button is about 104 points across, so around the
        // window's middle it covers roughly 448 to 552 points horizontally.
        go->transform.sizeDelta = {400, 400};
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        recorder = go->AddComponent<Recorder>();
    }

    // Must stay above the translator: members are built in order of declaration, and the
    // translator's initialiser needs the world.
    testing_support::HeadlessWorld w;
    // False makes this a desktop-like build; true is the phone-like one, whose frames stop when
    // focus is lost.
    EventTranslator input{w.world(), false};
    Button* button = nullptr;
    Recorder* recorder = nullptr;
    int clicks = 0;
};

TEST_F(InputTranslation, WindowPointsMapToCanvasUnitsThroughTheScreenFit) {
    struct Case {
        float x, y;
        Vec2 canvas;
    };
    // Canvas: 500 points high = 1920 units; 281.25 points wide, starting at 359.375.
    const Case cases[] = {
        {500, 250, {0, 0}},          {500, 0, {0, 960}},     {500, 500, {0, -960}}, {359.375f, 250, {-540, 0}},
        {640.625f, 125, {540, 480}}, {100, 250, {-1536, 0}},  // on the bar: outside the canvas, hits nothing
    };
    for (const auto& c : cases) {
        Vec2 got = input.WindowToCanvas(c.x, c.y);
        EXPECT_NEAR(got.x, c.canvas.x, 2.0f) << c.x << "," << c.y;
        EXPECT_NEAR(got.y, c.canvas.y, 2.0f) << c.x << "," << c.y;
    }
}

// Both events arrive before any frame runs, so the press must not be lost or overwritten by the
// release that follows it.
TEST_F(InputTranslation, MouseClickDownAndUpInOneFrameClicksOnce) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 250));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 500, 250));
    w.Step();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(recorder->downs.size(), 1u);
    EXPECT_EQ(recorder->downs[0].first, EventTranslator::kMousePointerId);
}

// SDL can repeat a touch as mouse events marked SDL_TOUCH_MOUSEID. Here they are interleaved with
// the finger's own, and if they were taken as well the recorder would see a second press and
// release.
TEST_F(InputTranslation, TouchTapCountsOnceWhenSdlAlsoSendsMouseEvents) {
    input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 250, SDL_TOUCH_MOUSEID));
    input.Handle(MouseMotion(501, 250, SDL_TOUCH_MOUSEID));
    input.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 500, 250, SDL_TOUCH_MOUSEID));
    w.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recorder->downs.size(), 1u);
    EXPECT_EQ(recorder->ups, 1);
}

// The reverse doubling: a mouse click repeated as a finger on the device SDL_MOUSE_TOUCHID. The
// pointer id checked at the end shows that the mouse's version is the one that counts.
TEST_F(InputTranslation, MouseClickCountsOnceWhenSdlAlsoSendsItAsATouch) {
    SDL_Event down = Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), up = Finger(SDL_FINGERUP, 0, 0.5f, 0.5f);
    down.tfinger.touchId = up.tfinger.touchId = SDL_MOUSE_TOUCHID;
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 250));
    input.Handle(down);
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 500, 250));
    input.Handle(up);
    w.Step();
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(recorder->downs.size(), 1u);
    EXPECT_EQ(recorder->downs[0].first, EventTranslator::kMousePointerId);
}

TEST_F(InputTranslation, TapOnTheBarMissesTheButton) {
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 250));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 250));
    w.Step();
    EXPECT_EQ(clicks, 0);
}

// SDL's finger ids can be any numbers, while the game sees small ones. Finger 1001 gets 0 and 1002
// gets 1; lifting 1001 frees 0, which 1003 then takes while 1002 is still down.
TEST_F(InputTranslation, FingersGetTheirOwnPointerIdsAndReuseFreedOnes) {
    input.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
    input.Handle(Finger(SDL_FINGERDOWN, 1002, 0.52f, 0.5f));
    input.Handle(Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
    input.Handle(Finger(SDL_FINGERDOWN, 1003, 0.5f, 0.52f));
    w.Step();
    ASSERT_EQ(recorder->downs.size(), 3u);
    EXPECT_EQ(recorder->downs[0].first, 0);
    EXPECT_EQ(recorder->downs[1].first, 1);
    EXPECT_EQ(recorder->downs[2].first, 0);
}

// A release with no press before it, such as one whose press happened elsewhere, must reach no
// handler.
TEST_F(InputTranslation, UnknownFingerUpAndMouseUpWithoutDownAreIgnored) {
    input.Handle(Finger(SDL_FINGERUP, 55, 0.5f, 0.5f));
    input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 500, 250));
    w.Step();
    EXPECT_EQ(recorder->ups, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputTranslation, EscapeAndBackKeyBecomeTheBackKeyOnce) {
    const SDL_Keycode keys[] = {SDLK_ESCAPE, SDLK_AC_BACK};
    for (SDL_Keycode k : keys) {
        input.Handle(KeyPress(k));
        w.Step();
        EXPECT_TRUE(w.world().GetKeyDown(engine::Key::Escape));
        // The step after this also shows that GetKeyDown holds for one frame only: the earlier
        // press is no longer reported.
        input.Handle(KeyPress(k, true));  // auto-repeat is not a new press
        w.Step();
        EXPECT_FALSE(w.world().GetKeyDown(engine::Key::Escape));
    }
    input.Handle(KeyPress(SDLK_a));
    w.Step();
    EXPECT_FALSE(w.world().GetKeyDown(engine::Key::Escape));
}

TEST_F(InputTranslation, FocusKeysBecomeTheirEngineKeys) {
    using engine::Key;
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        // Empty when none of the keys checked below may be reported.
        std::optional<Key> heard;
    };
    const Case cases[] = {
        {SDLK_TAB, KMOD_NONE, false, Key::Tab},
        {SDLK_TAB, KMOD_LSHIFT, false, Key::BackTab},
        {SDLK_TAB, KMOD_NONE, true, Key::Tab},  // a held Tab walks on
        {SDLK_LEFT, KMOD_NONE, true, Key::Left},
        {SDLK_RIGHT, KMOD_NONE, false, Key::Right},
        {SDLK_UP, KMOD_NONE, false, Key::Up},
        {SDLK_DOWN, KMOD_NONE, false, Key::Down},
        {SDLK_RETURN, KMOD_NONE, false, Key::Enter},
        {SDLK_KP_ENTER, KMOD_NONE, false, Key::Enter},
        {SDLK_RETURN, KMOD_NONE, true, std::nullopt},  // a held Enter presses once
        {SDLK_SPACE, KMOD_NONE, false, Key::Space},
        {SDLK_h, KMOD_NONE, false, Key::H},
        {SDLK_s, KMOD_NONE, false, Key::S},
        {SDLK_s, KMOD_LCTRL, false, std::nullopt},  // the desktop's shortcuts are not the game's
        {SDLK_TAB, KMOD_LALT, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SDL_Event e = KeyPress(c.sym, c.repeat);
        e.key.keysym.mod = c.mod;
        input.Handle(e);
        // One frame for each case, so a key heard in one case is gone before the next is checked.
        w.Step();
        for (Key k : {Key::Tab, Key::BackTab, Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Space,
                      Key::H, Key::S}) {
            // An empty optional equals no key, so those cases expect all ten to be silent. The
            // others expect exactly one, which also catches Shift+Tab being reported as both Tab
            // and BackTab.
            EXPECT_EQ(w.world().GetKeyDown(k), c.heard == k)
                << SDL_GetKeyName(c.sym) << " mod " << c.mod << " repeat " << c.repeat << " key " << static_cast<int>(k);
        }
    }
}

TEST_F(InputTranslation, MinimisingPutsTheGameInTheBackground) {
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(w.world().inBackground());
    // Taken after minimising, so the three steps below are measured against a world already in the
    // background.
    const auto frame = w.world().frameCount();
    w.Step(3);
    EXPECT_EQ(w.world().frameCount(), frame);  // no game frame runs
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(w.world().inBackground());
}

// Every build tells the game of the focus (it pauses a level); only a phone-like one stops its frames.
TEST_F(InputTranslation, FocusLossPausesOnlyAPhoneLikeBuild) {
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(w.world().inBackground());
    EXPECT_FALSE(w.world().focused());
    input.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(w.world().focused());
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // minimising keeps the focus as it was
    EXPECT_TRUE(w.world().focused());
    // The phone translator below shares this world, so the background state is cleared first;
    // otherwise its check could pass on what minimising left behind.
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EventTranslator phone(w.world(), true);
    phone.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(w.world().inBackground());
    phone.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(w.world().inBackground());
}

// The request is a flag on the translator, readable without running a frame.
TEST_F(InputTranslation, QuitEventAsksTheLoopToStop) {
    EXPECT_FALSE(input.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    input.Handle(e);
    EXPECT_TRUE(input.quitRequested());
}
