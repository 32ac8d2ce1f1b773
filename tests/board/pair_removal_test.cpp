// Taps and pair removal through real taps: selection, refusals, the combo table over time, the floating
// text, the line and the hand-over of the board's total when the last pair goes.
#include <gtest/gtest.h>

#include "play/play_fixture.h"

namespace {

class PairRemovalTest : public play_test::PlayFixture {
protected:
    // Ten adjacent pairs, none sliding.
    void StartPairs() { StartLevel({"AABB", "CCDD", "EEFF", "GGHH", "IIJJ"}, MoveMode::Idle); }

    engine::Text* LastText() const {
        for (auto it = grid->children().rbegin(); it != grid->children().rend(); ++it)
            if (auto* t = (*it)->GetComponent<engine::Text>()) return t;
        return nullptr;
    }
};

TEST_F(PairRemovalTest, TappingTheSameTileTwiceLeavesNothingSelected) {
    StartPairs();
    CellItem* tile = TileAt(1, 5);
    TapTile(1, 5);
    EXPECT_EQ(board->firstSelected.get(), tile);
    TapTile(1, 5);
    EXPECT_FALSE(board->firstSelected);
    EXPECT_FALSE(tile->isSelected);
}

TEST_F(PairRemovalTest, DifferentTypesAreRefusedWithTheFalseSound) {
    StartPairs();
    TapTile(2, 5);
    TapTile(3, 5);
    EXPECT_EQ(Fired("false"), 1);
    EXPECT_FALSE(TileAt(2, 5)->isSelected);
    EXPECT_FALSE(TileAt(3, 5)->isSelected);
    EXPECT_FALSE(board->firstSelected);
    EXPECT_EQ(board->cellItems.size(), 20u);
}

TEST_F(PairRemovalTest, ARefusedPairBuzzesOnceUnlessTheEffectsAreOff) {
    struct Case {
        const char* what;
        bool effectsMuted;
        bool everythingMuted;  // the start page's speaker
        size_t buzzes;
    };
    for (const Case& c : {Case{"effects on", false, false, 1}, Case{"effects off", true, false, 0},
                          Case{"all sound off", false, true, 0}}) {
        SCOPED_TRACE(c.what);
        AudioManager::Instance()->Mute(false);
        AudioManager::Instance()->MuteSFX(c.effectsMuted);
        if (c.everythingMuted) AudioManager::Instance()->Mute(true);
        StartPairs();
        w.device().vibrations.clear();
        TapTile(1, 5);
        TapTile(2, 5);  // a pair that goes: felt as nothing
        TapTile(2, 4);
        TapTile(3, 4);  // different animals: refused
        EXPECT_EQ(w.device().vibrations.size(), c.buzzes);
        for (int ms : w.device().vibrations) EXPECT_LE(ms, 100) << "a short buzz";
    }
}

TEST_F(PairRemovalTest, ComboTableAtOneSecondIntervalsAndTheDropAfterAPause) {
    StartPairs();
    // The clock starts at 2 and does not run before the first pair, so that pair already counts one.
    const std::vector<std::pair<int, std::string>> expected = {
        {10, "+10"},
        {20, " Combo+20"},
        {30, "Super Combo+30"},
        {40, "Cambrian Combo+40"},
        {50, "Triassic Combo+50"},
        {60, "Jurassic Combo+60"},
        {70, "Cretaceous Combo+70"},
        {80, "Dynamite Combo+80"},
        {80, "Dynamite Combo+80"},
    };
    const std::vector<std::pair<int, int>> pairs = {{1, 5}, {3, 5}, {1, 4}, {3, 4}, {1, 3},
                                                    {3, 3}, {1, 2}, {3, 2}, {1, 1}, {3, 1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const int before = mgr->scoreTotal;
        TapTile(pairs[i].first, pairs[i].second);
        TapTile(pairs[i].first + 1, pairs[i].second);
        EXPECT_EQ(mgr->scoreTotal - before, expected[i].first) << "pair " << i;
        ASSERT_NE(LastText(), nullptr);
        EXPECT_EQ(LastText()->text, expected[i].second) << "pair " << i;
        w.Advance(1.0 - 2 * testing_support::HeadlessWorld::kStep);
    }
    EXPECT_EQ(Fired("true"), 9);
    EXPECT_EQ(Fired("combo0"), 1);
    EXPECT_EQ(Fired("combo6"), 2);
    // More than 1.5 s of play without a pair: the streak is over.
    w.Advance(0.6);
    TapTile(3, 1);
    TapTile(4, 1);
    EXPECT_EQ(board->comboCount, 0);
    EXPECT_EQ(LastText()->text, "+10");
}

TEST_F(PairRemovalTest, PausedTimeDoesNotCloseTheComboWindow) {
    StartPairs();
    TapTile(1, 5);
    TapTile(2, 5);
    mgr->isPlay = false;
    w.Advance(5.0);
    mgr->isPlay = true;
    TapTile(3, 5);
    TapTile(4, 5);
    EXPECT_EQ(board->comboCount, 2);
}

TEST_F(PairRemovalTest, FloatingTextFadesOverOneAndAHalfSecondsAndGoesAtTwo) {
    StartPairs();
    TapTile(1, 5);
    TapTile(2, 5);
    engine::Ref<engine::GameObject> text = LastText()->gameObject();
    EXPECT_EQ(text->transform.localPosition.xy(), board->GetPos(2, 5));
    w.Advance(0.75);
    EXPECT_NEAR(text->GetComponent<engine::Text>()->color.a, 0.5f, 0.05f);
    w.Advance(0.75);
    EXPECT_NEAR(text->GetComponent<engine::Text>()->color.a, 0.0f, 0.02f);
    w.Advance(0.45);
    EXPECT_TRUE(text->activeSelf());
    w.Advance(0.1);
    ASSERT_TRUE(text);  // back in its pool for the next removal
    EXPECT_FALSE(text->activeSelf());
}

TEST_F(PairRemovalTest, LineOfAdjacentTilesHasFourPointsAndHidesAfterAFifthOfASecond) {
    StartPairs();
    const engine::Vec2 first = TileAt(1, 5)->gameObject()->transform.localPosition.xy();
    const engine::Vec2 second = TileAt(2, 5)->gameObject()->transform.localPosition.xy();
    TapTile(1, 5);
    TapTile(2, 5);
    ASSERT_EQ(polyline->points.size(), 4u);
    EXPECT_EQ(polyline->points[0], first);
    EXPECT_EQ(polyline->points[1], first);
    EXPECT_EQ(polyline->points[2], second);
    EXPECT_EQ(polyline->points[3], second);
    EXPECT_TRUE(polyline->gameObject()->activeInHierarchy());
    w.Advance(0.2 - testing_support::HeadlessWorld::kStep);
    EXPECT_TRUE(polyline->gameObject()->activeSelf());
    w.Step(1);
    EXPECT_FALSE(polyline->gameObject()->activeSelf());
}

TEST_F(PairRemovalTest, EveryLineStartsItsOwnTimerAndNoneIsCancelled) {
    // Frames of 1/60 s: a timer hides the line 12 frames after its drawing.
    StartPairs();
    auto shown = [this] { return polyline->gameObject()->activeSelf(); };
    TapTile(1, 5);
    TapTile(2, 5);  // line 1 drawn in frame 0
    w.Step(6);
    TapTile(3, 5);
    TapTile(4, 5);  // line 2 in frame 8
    w.Step(3);
    EXPECT_TRUE(shown());
    w.Step(1);  // frame 12: the first timer hides the second line early
    EXPECT_FALSE(shown());
    TapTile(1, 4);
    TapTile(2, 4);  // line 3 in frame 14
    w.Step(5);
    EXPECT_TRUE(shown());
    w.Step(1);  // frame 20: the second timer hides it
    EXPECT_FALSE(shown());
}

TEST_F(PairRemovalTest, RemovedTilesStayVisibleForAFifthOfASecondAndIgnoreTaps) {
    StartPairs();
    CellItem* a = TileAt(1, 5);
    TapTile(1, 5);
    TapTile(2, 5);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    w.Tap(a->gameObject());  // still on screen, no longer on the board
    EXPECT_FALSE(board->firstSelected);
    w.Advance(0.2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PairRemovalTest, BurstsAtTheRemovedCellsAndOnCombos) {
    StartPairs();
    const size_t before = grid->children().size();
    TapTile(1, 5);
    TapTile(2, 5);
    // Two removal bursts and one text.
    EXPECT_EQ(grid->children().size(), before + 3);
    TapTile(3, 5);
    TapTile(4, 5);  // a combo: one more burst, scaled to 200, gone after a second
    engine::Ref<engine::GameObject> combo;
    for (engine::GameObject* child : grid->children())
        if (child->transform.localScale.x == 200.0f) combo = child;
    ASSERT_TRUE(combo);
    w.Advance(0.95);
    EXPECT_TRUE(combo->activeSelf());
    w.Advance(0.1);
    ASSERT_TRUE(combo);  // back in its pool
    EXPECT_FALSE(combo->activeSelf());
}

TEST_F(PairRemovalTest, RemovalBurstsSitOnTheRemovedCellsAtHalfATileAndTheComboBurstAtTwoHundred) {
    StartPairs();
    auto bursts = [this](const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* child : grid->children())
            if (child->name == name && child->GetComponent<engine::ParticleEffect>()) out.push_back(child);
        return out;
    };
    TapTile(1, 5);
    TapTile(2, 5);
    const std::vector<engine::GameObject*> removal = bursts("Destroy");
    ASSERT_EQ(removal.size(), 2u);
    const float half = board->cellWidth * 0.5f;
    EXPECT_GT(half, 0.0f);
    for (engine::GameObject* burst : removal) {
        EXPECT_EQ(burst->transform.localScale, engine::Vec3(half, half, 0.0f));
        EXPECT_TRUE(burst->GetComponent<engine::ParticleEffect>()->isPlaying());
    }
    EXPECT_EQ(removal[0]->transform.localPosition.xy(), board->GetPos(1, 5));
    EXPECT_EQ(removal[1]->transform.localPosition.xy(), board->GetPos(2, 5));
    EXPECT_TRUE(bursts("Combo").empty()) << "the first pair is no combo";
    TapTile(3, 5);
    TapTile(4, 5);
    const std::vector<engine::GameObject*> combo = bursts("Combo");
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_EQ(combo[0]->transform.localScale, engine::Vec3(200.0f, 200.0f, 200.0f));
    EXPECT_TRUE(combo[0]->GetComponent<engine::ParticleEffect>()->isPlaying());
}

TEST_F(PairRemovalTest, BoardLeftUnclearedLeavesNoPointsForTheNextBoard) {
    StartPairs();
    TapTile(1, 5);
    TapTile(2, 5);
    ASSERT_EQ(board->totalScore, 10);
    w.Advance(mgr->timeCurrent + 0.1);  // the level runs out of time with points on the board
    ASSERT_EQ(ui->currentPage, "LevelFailed");

    StartLevel({"AA", "BB", "CC"}, MoveMode::Idle);
    EXPECT_EQ(board->totalScore, 0);
    for (int row = 3; row >= 1; --row) {
        w.Advance(2.0);  // no streak: every pair is worth 10
        TapTile(1, row);
        TapTile(2, row);
    }
    // The outcome receives this board's three pairs only: the card counts up to 30.
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
    w.Advance(1.1);
    EXPECT_EQ(complete->scoreText->text, "30");
}

TEST_F(PairRemovalTest, LastPairHandsTheBoardTotalToTheOutcome) {
    StartLevel({"ABBA"}, MoveMode::Left);
    TapTile(2, 1);
    TapTile(3, 1);
    w.Step(2);
    TapTile(1, 1);
    TapTile(2, 1);
    // 10 + a combo of 20: the board's total goes to the outcome and the board starts again from 0.
    EXPECT_EQ(board->totalScore, 0);
    EXPECT_EQ(mgr->scoreTotal, 30);
    EXPECT_FALSE(mgr->isPlay);
    EXPECT_EQ(ui->currentPage, "LevelCompleted");
    EXPECT_EQ(Fired("completed"), 1);
    w.Advance(1.1);
    EXPECT_EQ(complete->scoreText->text, "30") << "the card counts up to the board's total";
}

}  // namespace
