// Removal bursts, combo bursts and floating score texts end when they have played: a long session of
// removals keeps a flat object count, reusing a handful of copies.
#include <gtest/gtest.h>

#include "engine/pool.h"
#include "play/play_fixture.h"

namespace {

class EffectLifetimeTest : public play_test::PlayFixture {
protected:
    const std::vector<std::string> kPairs = {"AABB", "CCDD", "EEFF", "GGHH", "IIJJ"};

    int ObjectCount() {
        int n = 0;
        w.scene().Walk([&n](engine::GameObject&) { ++n; }, true);
        return n;
    }
    int ActiveEffects() const {
        int n = 0;
        for (engine::GameObject* child : grid->children())
            if (child->activeSelf() && !child->GetComponent<CellItem>() && !child->GetComponent<LineConnect>()) ++n;
        return n;
    }

    // One board: nine of its ten pairs in quick succession (combos, so every kind of effect), then a
    // pause long enough for all of them to have played.
    void PlayRound() {
        mgr->ReplayGame();
        Arrange(kPairs);
        mgr->timePlay = mgr->timeCurrent = 1000.0f;
        w.Step(1);
        for (int row = 5; row >= 1; --row) {
            for (int column : {1, 3}) {
                if (row == 1 && column == 3) break;
                TapTile(column, row);
                TapTile(column + 1, row);
                w.Step(4);
            }
        }
        w.Advance(2.5);
    }
};

TEST_F(EffectLifetimeTest, ALongSessionOfRemovalsKeepsAFlatObjectCount) {
    StartLevel(kPairs, MoveMode::Idle);
    PlayRound();
    PlayRound();
    const int settled = ObjectCount();
    for (int round = 0; round < 20; ++round) PlayRound();
    EXPECT_EQ(ObjectCount(), settled);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_GT(engine::ObjectPool::FreeCount(*board->destroyParticle), 0);
    EXPECT_GT(engine::ObjectPool::FreeCount(*board->comboxText), 0);
    EXPECT_GT(engine::ObjectPool::FreeCount(*board->comboParticle), 0);
}

TEST_F(EffectLifetimeTest, ARemovalBurstEndsWhenItsParticlesHaveFaded) {
    StartLevel(kPairs, MoveMode::Idle);
    TapTile(1, 5);
    TapTile(2, 5);
    std::vector<engine::Ref<engine::GameObject>> bursts;
    for (engine::GameObject* child : grid->children())
        if (child->activeSelf() && child->name == "Destroy") bursts.push_back(child);
    ASSERT_EQ(bursts.size(), 2u);
    const float life = bursts[0]->GetComponent<engine::ParticleEffect>()->life;
    w.Advance(life - 0.05);
    for (auto& burst : bursts) EXPECT_TRUE(burst->activeSelf());
    w.Advance(0.1);
    for (auto& burst : bursts) {
        ASSERT_TRUE(burst);
        EXPECT_FALSE(burst->activeSelf());
        EXPECT_FALSE(burst->GetComponent<engine::ParticleEffect>()->isPlaying());
    }
}

TEST_F(EffectLifetimeTest, AReusedScoreTextShowsAgainFullyOpaque) {
    StartLevel(kPairs, MoveMode::Idle);
    TapTile(1, 5);
    TapTile(2, 5);
    w.Advance(2.5);
    TapTile(3, 5);
    TapTile(4, 5);
    engine::Text* text = nullptr;
    for (engine::GameObject* child : grid->children())
        if (child->activeSelf() && child->GetComponent<engine::Text>()) text = child->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->color.a, 0.95f);
    EXPECT_EQ(text->text, "+10");
}

}  // namespace

namespace {

class FloatingTextTest : public EffectLifetimeTest {
protected:
    std::vector<engine::GameObject*> Texts() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* child : grid->children())
            if (child->activeSelf() && child->GetComponent<engine::Text>()) out.push_back(child);
        return out;
    }
};

TEST_F(FloatingTextTest, AtMostTwoScoresFloatAndAnEarlyHiddenOneNeverCutsALaterOneShort) {
    StartLevel(kPairs, MoveMode::Idle);
    mgr->timePlay = mgr->timeCurrent = 1000.0f;
    w.Step(1);
    std::vector<engine::GameObject*> seen;
    for (int column : {1, 3}) {
        for (int row : {5, 4}) {
            TapTile(column, row);
            TapTile(column + 1, row);
            seen.push_back(Texts().back());
            EXPECT_LE(static_cast<int>(Texts().size()), GameController::kMaxFloatingTexts);
            w.Step(3);
        }
    }
    EXPECT_EQ(board->visibleFloatingTextCount(), 2);
    EXPECT_FALSE(seen[0]->activeSelf()) << "the oldest went when the third came";
    // A text is lifted clear of a newer one (and drifts on from there).
    w.Advance(0.1);
    EXPECT_GE(seen[2]->transform.localPosition.y, board->GetPos(3, 5).y + GameController::kFloatingTextRise);

    // Every text goes back to its pool on its own timer; one reused afterwards lives its full life.
    w.Advance(2.1);
    EXPECT_TRUE(Texts().empty());
    TapTile(1, 3);
    TapTile(2, 3);
    engine::GameObject* reused = Texts().back();
    w.Advance(1.9);
    EXPECT_TRUE(reused->activeSelf()) << "an earlier text's return took a live one";

    // A new board starts with none.
    TapTile(3, 3);
    TapTile(4, 3);
    ASSERT_FALSE(Texts().empty());
    board->Reset();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(board->visibleFloatingTextCount(), 0);
}

}  // namespace
