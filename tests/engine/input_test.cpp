// Input: taps go to the topmost raycast target and bubble up to a handler; a drag is not a click;
// the back key is down for exactly one frame.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/world.h"
#include "support/headless_world.h"

using namespace engine;
using Events = std::vector<std::string>;

namespace {

// Records every pointer call it gets, tagged with its object's name.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // The list is borrowed, not owned. The fixture passes its own events member, which has to
    // outlive the probe.
    explicit PointerProbe(Events* events) : events_(events) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin-drag"); }
    // The cast drops the fraction, so a delta of 30.0 reads "drag 30" and -40.0 reads "drag -40".
    void OnDrag(const PointerEventData& e) override { Note("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(const PointerEventData&) override { Note("end-drag"); }

private:
    // The name is read at the moment of the call, giving entries such as "pad:down".
    void Note(const std::string& what) { events_->push_back(gameObject()->name + ":" + what); }
    Events* events_;
};

class InputTest : public ::testing::Test {
protected:
    // A 100 x 100 button with an image, centred at x.
    GameObject* MakeButton(const std::string& name, float x, GameObject* parent = nullptr) {
        // No size is set here, so the extent is the default one. A button at x = 40 covers -10 to
        // 90. With a parent, x is relative to that parent.
        GameObject* go = GameObject::Create(name, parent);
        go->transform.localPosition = {x, 0, 0};
        go->AddComponent<Image>();
        // name is captured by value because the parameter is gone once MakeButton returns, while
        // the listener runs on later taps.
        go->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
        return go;
    }
    // These three helpers just queue an event. Nothing reaches a handler until the test runs a
    // frame with w.Step(), which lets a test look at the state between press and release.
    void Press(Vec2 p) { w.world().QueuePointer({RawPointerEvent::Type::Down, 0, p}); }
    void MoveTo(Vec2 p) { w.world().QueuePointer({RawPointerEvent::Type::Move, 0, p}); }
    void Release(Vec2 p) { w.world().QueuePointer({RawPointerEvent::Type::Up, 0, p}); }

    // Members are destroyed in reverse order, so the world goes first and both lists are still
    // there for the listeners and probes that point at them.
    std::vector<std::string> clicks;
    Events events;
    testing_support::HeadlessWorld w;
};

// The buttons overlap: below covers -50 to 50 and above covers -10 to 90, so x = 20 lies in both
// and the order of drawing decides.
TEST_F(InputTest, TheTopmostRaycastTargetGetsTheTap) {
    GameObject* below = MakeButton("below", 0);
    GameObject* above = MakeButton("above", 40);  // a later sibling is drawn over the earlier one
    w.TapAt({20, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"above"});

    clicks.clear();
    // The image is still enabled and on top. Clearing this flag alone lets the ray through to the
    // button under it.
    above->GetComponent<Image>()->raycastTarget = false;
    w.TapAt({20, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});

    clicks.clear();
    above->GetComponent<Image>()->raycastTarget = true;
    above->SetSiblingIndex(0);  // now drawn first, so below covers it
    w.TapAt({20, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});

    clicks.clear();
    // An inactive object is no target either, so above gets the tap although it is now first in
    // the sibling order.
    below->SetActive(false);
    w.TapAt({20, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"above"});

    clicks.clear();
    w.TapAt({300, 300});  // nothing there
    EXPECT_TRUE(clicks.empty());
}

TEST_F(InputTest, ATapOnALabelBubblesUpToItsButton) {
    GameObject* button = MakeButton("play", 0);
    GameObject* label = GameObject::Create("label", button);
    label->AddComponent<Image>();  // a picture on the button that catches the ray itself
    // The label has no click handler, so the hit on its image has to travel up to the parent,
    // which has the Button.
    w.Tap(label);
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(InputTest, APanelOverAButtonBlocksTheTap) {
    MakeButton("under", 0);
    // The panel is a later root, so it lies on top. It has no handler of its own and no parent to
    // bubble to, and the tap ends there instead of falling through to the button.
    GameObject* panel = GameObject::Create("panel");
    panel->transform.sizeDelta = {1080, 1920};
    panel->AddComponent<Image>();
    w.TapAt({0, 0});
    EXPECT_TRUE(clicks.empty());
    panel->AddComponent<Text>();  // text does not catch taps by default, so it does not change this
    // With the image off, the text is the one widget left on the panel. The tap reaching "under"
    // shows that neither the disabled image nor the text stops it.
    panel->GetComponent<Image>()->SetEnabled(false);
    w.TapAt({0, 0});
    EXPECT_EQ(clicks, std::vector<std::string>{"under"});
}

TEST_F(InputTest, NoClickWhenNotInteractableOrReleasedElsewhere) {
    GameObject* a = MakeButton("a", 0);
    MakeButton("b", 300);
    Button* button = a->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    button->interactable = false;
    w.Tap(a);
    EXPECT_TRUE(clicks.empty());
    // Restored so that the second half depends on the place of release alone.
    button->interactable = true;

    // Press and release go into separate frames so that pressed() can be read between them.
    Press({0, 0});
    w.Step();
    EXPECT_TRUE(button->pressed());
    // Button b covers 250 to 350, so this release lands on it. Neither button may click: a is not
    // under the release and b never had the press.
    Release({300, 0});  // let go over another button
    w.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button->pressed());
}

struct GestureCase {
    const char* name;
    // The same number is the drag delta expected in the event list, as the whole way is covered by
    // one move.
    float moveX;  // how far the finger travels before it lifts
    Events expected;
};

// The drag threshold lies somewhere between 6 and 30. One move past it gives both begin-drag and
// drag, and up comes before click or end-drag.
const GestureCase kGestures[] = {
    {"TapIsAClick", 0.0f, {"pad:down", "pad:up", "pad:click"}},
    {"SmallWobbleIsStillAClick", 6.0f, {"pad:down", "pad:up", "pad:click"}},
    {"DragIsNotAClick", 30.0f, {"pad:down", "pad:begin-drag", "pad:drag 30", "pad:up", "pad:end-drag"}},
};

class GestureTest : public InputTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, PointerCallsFollowTheGesture) {
    GameObject* pad = GameObject::Create("pad");
    // The pad reaches 200 to each side, so a release at 30 is still over it. The missing click is
    // then due to the drag and not to leaving the target.
    pad->transform.sizeDelta = {400, 400};
    pad->AddComponent<Image>();
    pad->AddComponent<PointerProbe>(&events);
    Press({0, 0});
    w.Step();
    // A tap queues no move at all, but the frame still runs, so each case takes three frames.
    if (GetParam().moveX != 0.0f) MoveTo({GetParam().moveX, 0});
    w.Step();
    Release({GetParam().moveX, 0});
    w.Step();
    EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Gestures, GestureTest, ::testing::ValuesIn(kGestures),
                         [](const auto& param) { return std::string(param.param.name); });

// The press lands on the button, which has no drag handlers, so the drag bubbles to the scroller.
// The scroller's probe could also take down and up, yet it hears neither because the button
// handles them first. A release at -40 is still inside the button's -50 to 50, so the drag is what
// cancels the click.
TEST_F(InputTest, ADragOverAButtonInsideAScrollerDoesNotClickIt) {
    GameObject* scroller = GameObject::Create("scroller");
    scroller->transform.sizeDelta = {1000, 400};
    scroller->AddComponent<Image>();
    scroller->AddComponent<PointerProbe>(&events);
    MakeButton("level", 0, scroller);
    Press({0, 0});
    w.Step();
    MoveTo({-40, 0});
    w.Step();
    Release({-40, 0});
    w.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events, (Events{"scroller:begin-drag", "scroller:drag -40", "scroller:end-drag"}));
}

TEST_F(InputTest, TheBackKeyIsDownForOneFrame) {
    struct KeyWatcher : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(Input::GetKeyDown(Key::Escape)); }
    };
    auto* watcher = GameObject::Create("w")->AddComponent<KeyWatcher>();
    w.Step();
    w.PressBack();
    w.Step(2);
    // Four entries for Step(), PressBack() and Step(2): PressBack runs a frame itself, and that
    // frame is the one that reads true.
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

// A full-screen layer takes every tap and key: the game behind hears nothing, the layer's own reader
// does, and the key press of the frame the layer goes reaches nobody behind it.
TEST_F(InputTest, AnInputLayerTakesTapsAndKeysFromEverythingBehindIt) {
    struct KeyWatcher : Component {
        // The object on whose behalf input is read. Null is a read from outside the layer, as the
        // game does it.
        const GameObject* reader = nullptr;
        int heard = 0;
        int taps = 0;
        void Update() override {
            heard += Input::GetKeyDown(Key::Escape, reader);
            taps += Input::GetPointerDown(reader);
        }
    };
    MakeButton("behind", 0);
    GameObject* layer = GameObject::Create("layer");
    MakeButton("card", 300, layer);
    auto* game = GameObject::Create("game")->AddComponent<KeyWatcher>();
    auto* card = layer->AddComponent<KeyWatcher>();
    card->reader = layer;
    w.world().SetInputLayer(layer);

    // The layer has no image of its own, so nothing in it catches this ray. The button behind
    // stays silent because of the input layer itself, and the layer's reader still counts the
    // pointer press.
    w.TapAt({0, 0});  // outside the card, on the button behind
    w.TapAt({300, 0});
    w.PressBack();
    EXPECT_EQ(clicks, std::vector<std::string>{"card"});
    // Both counts can only grow, so a sum of zero means both are zero.
    EXPECT_EQ(game->heard + game->taps, 0);
    EXPECT_EQ(card->heard, 1);
    EXPECT_EQ(card->taps, 2);

    // The layer goes in the frame of a press: nothing behind it hears that press.
    struct Closer : Component {
        void Update() override {
            // The reader is a child of the layer, which shows that objects below the layer may
            // read too.
            if (Input::GetKeyDown(Key::Escape, gameObject())) World::Current().SetInputLayer(nullptr);
        }
    };
    GameObject* closer = GameObject::Create("closer", layer);
    closer->AddComponent<Closer>();
    // It reads the key after the closer has cleared the layer in the same frame. If the block
    // ended at once, this watcher would hear the press that closed the layer.
    auto* late = GameObject::Create("late")->AddComponent<KeyWatcher>();  // updates after the closer
    w.PressBack();
    EXPECT_EQ(late->heard, 0);
    w.PressBack();
    EXPECT_EQ(late->heard, 1);
    w.TapAt({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"card", "behind"}));
}

TEST_F(InputTest, HeldGameTimeStandsStillWhateverTheTimeScaleAndComesBackAtTheLastRelease) {
    int a = 0, b = 0;
    const float start = Time::time();
    // The addresses of a and b serve as two distinct holder keys. Their values are not used.
    w.world().HoldGameTime(&a, true);
    w.world().HoldGameTime(&b, true);
    // Setting the scale does not release the hold.
    Time::SetTimeScale(1.0f);
    w.Step(3);
    EXPECT_EQ(Time::time(), start);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f) << "real time goes on";
    w.world().HoldGameTime(&a, false);
    w.Step(1);
    EXPECT_EQ(Time::time(), start) << "one holder still holds it";
    w.world().HoldGameTime(&b, false);
    // Set after the last release: the next frame advances by half a step, so the time scale counts
    // again.
    Time::SetTimeScale(0.5f);
    w.Step(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f * static_cast<float>(testing_support::HeadlessWorld::kStep));
}

}  // namespace
