// The game played headless with real taps where the player asked for less motion: a refused pair flashes
// instead of wobbling, a card fades in at its full size instead of zooming, and a removed pair leaves no
// burst; the pair's line, the slides and the time bar go on as ever. Each case is played both ways, so the
// motion that stops is seen to be there otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/game_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/widgets/particle_effect.h"
#include "play/game_mgr.h"
#include "rigged_board.h"
#include "services/iap_shop.h"
#include "support/headless_world.h"
#include "support/shipped_scene.h"
#include "ui/event_dispatcher.h"
#include "ui/refusal_wobble.h"
#include "ui/ui_manager.h"

namespace {

using engine::GameObject;

// Runs the built game scene twice per test, once with full motion and once with reduced motion,
// and compares what moves. SetUp passes the test parameter to the screen, presses Play and deals a
// fixed board, so each body starts on the game page with known tiles. The bodies then tap or
// pause, sample the scene frame by frame, and compare a yes-or-no observation with still(), so one
// assertion demands the motion in one run and its absence in the other. The shop pointer and the
// event listeners are shared by the whole process, so the fixture resets them around each case.
class ReducedMotionSceneTest : public ::testing::TestWithParam<bool> {
public:
    testing_support::HeadlessWorld w;

    void SetUp() override {
        EventDispatcher::ClearAllListener();
        IAPShop::Instance = nullptr;
        engine::Screen::SetReduceMotion(GetParam());
        testing_support::BuildShippedScene();
        w.Step(1);
        w.Tap(w.scene().Find("PlayButton"));
        ASSERT_EQ(UIManager::Instance()->GetCurrentPage(), "GamePage");
        w.Advance(0.5);
        // The letters are written onto tiles that already exist, so a level must be in play first.
        // In this deal row y is entry 4 - y: (1,4) and (1,2) are the E's, and (2,4) is F.
        testing_support::DealRows(Board(), testing_support::kDeadAfterOnePair);
    }
    void TearDown() override { IAPShop::Instance = nullptr; }
    bool still() const { return GetParam(); }
    static GameController* Board() { return GameController::Instance(); }
    CellItem* Tile(int x, int y) { return testing_support::TileAt(Board(), x, y); }
    // Sums the live particles over the effects found, so an effect object that holds no particles
    // does not count as a burst.
    int BurstParticles() {
        int count = 0;
        for (auto* burst : w.scene().FindAll<engine::ParticleEffect>(false))
            count += static_cast<int>(burst->particles().size());
        return count;
    }
};

TEST_P(ReducedMotionSceneTest, ARefusedPairFlashesInsteadOfWobbling) {
    CellItem* a = Tile(1, 4);  // E
    CellItem* b = Tile(2, 4);  // F: no pair
    w.Tap(a->gameObject());
    w.Tap(b->gameObject());
    float turned = 0.0f;
    bool flashed = false;
    // The peak over ten frames is kept, because a wobble swings through zero and a single sample
    // could miss it. The flash is caught the same way, by being seen on at least one frame.
    for (int frame = 0; frame < 10; ++frame) {
        w.Step(1);
        turned = std::max(turned, std::abs(b->gameObject()->transform.localRotation));
        flashed = flashed || b->backgroundImage->color == RefusalWobble::kFlash;
    }
    EXPECT_EQ(turned > 0.5f, !still());
    EXPECT_EQ(flashed, still());
    w.Advance(1.0);
    EXPECT_EQ(b->backgroundImage->color, engine::Color::White()) << "the flash stayed";
    EXPECT_FALSE(b->isSelected);
}

TEST_P(ReducedMotionSceneTest, APairLeavesABurstOnlyWithMotion) {
    w.Tap(Tile(1, 4)->gameObject());
    w.Tap(Tile(1, 2)->gameObject());
    w.Step(1);
    EXPECT_EQ(BurstParticles() > 0, !still());
    GameObject* line = w.scene().Find("Line");
    EXPECT_NE(line, nullptr) << "the pair's line is drawn either way";
}

TEST_P(ReducedMotionSceneTest, ACardFadesInAtItsSizeOrZooms) {
    GameMgr::Instance()->PauseForInterruption();
    GameObject* card = w.scene().Find("PausePanel");
    ASSERT_NE(card, nullptr);
    float smallest = 1.0f;
    float faintest = 1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        // Sampled before the step, so the first reading is the card just as it opens. Both
        // minimums start at 1, so a card that never shrinks leaves smallest at 1 and reads as no
        // zoom.
        smallest = std::min(smallest, card->transform.localScale.x);
        faintest = std::min(faintest, card->alpha);
        w.Step(1);
    }
    EXPECT_EQ(smallest < 0.95f, !still()) << smallest;
    // The fade is required in both runs; only the zoom depends on the setting.
    EXPECT_LT(faintest, 0.5f) << "the card came in without its fade";
    EXPECT_FLOAT_EQ(card->transform.localScale.x, 1.0f);
}

TEST_P(ReducedMotionSceneTest, ALockedMissionFlashesInsteadOfWobbling) {
    GameController::Instance()->GoHome();  // to the level grid, and back from it to the missions
    w.Advance(0.5);
    ASSERT_EQ(UIManager::Instance()->GetCurrentPage(), "LevelPage");
    w.Tap(w.scene().Find("LevelBackButton"));
    w.Advance(0.5);
    ASSERT_EQ(UIManager::Instance()->GetCurrentPage(), "MissionPage");
    GameObject* locked = w.scene().Find("MissionTile2");
    ASSERT_NE(locked, nullptr);
    auto* face = locked->GetComponent<engine::Image>();
    // Read before the tap, because a mission tile's resting colour need not be the white that a
    // board tile returns to.
    const engine::Color rest = face->color;
    w.Tap(locked);
    float turned = 0.0f;
    bool flashed = false;
    for (int frame = 0; frame < 10; ++frame) {
        w.Step(1);
        turned = std::max(turned, std::abs(locked->transform.localRotation));
        flashed = flashed || face->color == RefusalWobble::kFlash;
    }
    EXPECT_EQ(turned > 0.5f, !still());
    EXPECT_EQ(flashed, still());
    w.Advance(1.0);
    EXPECT_EQ(face->color, rest) << "the flash stayed";
    // The refused tap must also open nothing, whichever feedback was shown.
    EXPECT_EQ(UIManager::Instance()->GetCurrentPage(), "MissionPage");
}

// Bool() supplies false and then true, which the lambda names Full and Reduced in the test names.
INSTANTIATE_TEST_SUITE_P(Motion, ReducedMotionSceneTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& motion) { return motion.param ? "Reduced" : "Full"; });

}  // namespace
