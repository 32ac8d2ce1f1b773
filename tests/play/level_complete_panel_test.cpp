// The level-complete card on its own: the score counted up over a second, the star sequences of each
// grade with a burst as each star appears, and the bonus line with its payout.
#include "play/level_complete_panel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/pool.h"
#include "engine/prefab.h"
#include "engine/widgets/particle_effect.h"
#include "progress/game_data_mgr.h"
#include "support/headless_world.h"
#include "ui/ui_panel.h"

namespace {

using engine::GameObject;

// Fills a level-complete card through SetData, or asks it for single star bursts, then moves
// simulated time and reads back the texts, star scales, burst copies and wallet. SetData does its
// paying and writes its first texts at once, while the count-up and the stars run over the
// following frames. A card with a reveal delay holds those animations back and hides its parts
// until the delay is over. Setup leaves the delay alone, and the tests that need one set it and
// switch the card off and on.
class LevelCompletePanelTest : public ::testing::Test {
protected:
    testing_support::HeadlessWorld w;
    LevelCompletePanel* panel = nullptr;
    std::vector<GameObject*> stars;

    void SetUp() override {
        GameObject* root = GameObject::Create("LevelCompletedPanel");
        panel = root->AddComponent<LevelCompletePanel>();
        panel->levelText = Label("Level", root);
        panel->scoreText = Label("Score", root);
        panel->bonusGold = Label("Bonus", root);
        for (const char* name : {"Star1", "Star2", "Star3"}) stars.push_back(GameObject::Create(name, root));
        panel->star1 = stars[0];
        panel->star2 = stars[1];
        panel->star3 = stars[2];
        // A small template whose copies carry one particle effect. Its name matters, since
        // PlayingBursts finds the copies under a star by it.
        auto burst = std::make_shared<engine::Prefab>();
        burst->name = "StarBurst";
        burst->build = [](GameObject& r) { r.AddComponent<engine::ParticleEffect>(); };
        panel->starEffect = burst;
    }

    static engine::Text* Label(const std::string& name, GameObject* parent) {
        return GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }
    // A finished burst stays under its star as an inactive child, so being there is not enough to
    // count. The name is checked first, which keeps the component lookup to children built from
    // the template.
    static int PlayingBursts(const GameObject* star) {
        int n = 0;
        for (const GameObject* child : star->children())
            n += child->name == "StarBurst" && child->activeSelf() &&
                 child->GetComponent<engine::ParticleEffect>()->isPlaying();
        return n;
    }
};

TEST_F(LevelCompletePanelTest, ScoreCountsUpOverOneSecond) {
    panel->SetData("3", 250, LevelState::IsOneStar, false);
    EXPECT_EQ(panel->levelText->text, "3");
    EXPECT_EQ(panel->scoreText->text, "0");
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "250"));
    w.Advance(0.5);
    const int halfway = std::stoi(panel->scoreText->text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 250);
    // Together with the first half second this makes 1.05 s, a little past the second the count
    // takes, so the last frame has surely written the full score.
    w.Advance(0.55);
    EXPECT_EQ(panel->scoreText->text, "250");
}

TEST_F(LevelCompletePanelTest, StarsAppearOneAfterAnotherByGrade) {
    // Each star at the middle of each half second: off, waiting big (scale 4), shrinking, or in place.
    enum S { Off, Big, Shrinking, Done };
    struct Case {
        LevelState grade;
        int extra;
        // The samples fall in the middle of each half second, away from the moments when a star
        // changes state, so a frame more or less does not matter.
        std::vector<std::vector<S>> at;  // at 0.25, 0.75, 1.25 and 1.75 s, for star 1, 2, 3
    };
    // The grades differ in how the second star waits. With two stars it is already visible at
    // scale 4 while the first one shrinks; with three it stays off until its own half second
    // begins. Stars beyond the grade stay off throughout.
    const std::vector<Case> cases = {
        {LevelState::IsOneStar, 1, {{Shrinking, Off, Off}, {Done, Off, Off}, {Done, Off, Off}, {Done, Off, Off}}},
        {LevelState::IsTwoStar,
         2,
         {{Shrinking, Big, Off}, {Done, Shrinking, Off}, {Done, Done, Off}, {Done, Done, Off}}},
        {LevelState::IsThreeStar,
         3,
         {{Shrinking, Off, Off}, {Done, Shrinking, Off}, {Done, Done, Shrinking}, {Done, Done, Done}}},
    };
    for (const Case& c : cases) {
        // Bursts of the grade before are destroyed, and a frame passes before the card is filled
        // again, so that the counts below concern this grade alone.
        for (GameObject* star : stars)
            for (GameObject* child : star->children()) engine::Destroy(child);
        w.Step(1);
        panel->SetData("1", 10, c.grade, false);
        EXPECT_EQ(panel->bonusGoldExtra, c.extra);
        // Moves to the middle of the first half second. The half second added after each sample
        // then keeps the later ones in the middle too.
        w.Advance(0.25);
        for (size_t step = 0; step < c.at.size(); ++step) {
            for (size_t i = 0; i < 3; ++i) {
                const GameObject* star = stars[i];
                const float scale = star->transform.localScale.x;
                const std::string where = "grade " + std::to_string(c.extra) + ", star " + std::to_string(i + 1) +
                                          ", step " + std::to_string(step);
                switch (c.at[step][i]) {
                    case Off: EXPECT_FALSE(star->activeSelf()) << where; break;
                    case Big: EXPECT_TRUE(star->activeSelf() && scale == 4.0f) << where << " scale " << scale; break;
                    // The scale must lie strictly between the two ends, because exactly 4 means
                    // still waiting and exactly 1 means in place.
                    case Shrinking:  // it has just appeared, with its burst
                        EXPECT_TRUE(star->activeSelf() && scale > 1.0f && scale < 4.0f) << where << " scale " << scale;
                        EXPECT_EQ(PlayingBursts(star), 1) << where;
                        break;
                    case Done: EXPECT_TRUE(star->activeSelf() && scale == 1.0f) << where << " scale " << scale; break;
                }
            }
            w.Advance(0.5);
        }
        for (const GameObject* star : stars) EXPECT_EQ(PlayingBursts(star), 0) << "grade " << c.extra << ": all flown";
    }
}

TEST_F(LevelCompletePanelTest, ABurstIsACopyOfTheTemplateUnderTheStarPlaying) {
    panel->StarEffect(stars[1]);
    ASSERT_EQ(stars[1]->children().size(), 1u);
    const GameObject* burst = stars[1]->children()[0];
    EXPECT_EQ(burst->transform.localScale, engine::Vec3(150.0f, 150.0f, 0.0f));
    EXPECT_TRUE(burst->GetComponent<engine::ParticleEffect>()->isPlaying());
}

// The card left at once (its stars switched off mid-burst) must not keep its bursts: each goes back to
// the template's pool when its time is up, seen or not, and is reused by the next star.
TEST_F(LevelCompletePanelTest, ABurstGoesBackToItsPoolEvenUnderAHiddenStar) {
    // Five rounds over three stars ask for 15 bursts. After each round the same three copies must
    // be free again, which fails if the return depends on the star being visible.
    for (int round = 0; round < 5; ++round) {
        for (GameObject* star : stars) {
            star->SetActive(true);
            panel->StarEffect(star);
            // Hidden right after the burst starts, so its whole life passes under an inactive
            // parent.
            star->SetActive(false);
        }
        w.Advance(1.0);
        EXPECT_EQ(engine::ObjectPool::FreeCount(*panel->starEffect), 3) << "round " << round;
    }
    // Summed over the three stars, since a reused copy may sit under a different star than before.
    size_t copies = 0;
    for (const GameObject* star : stars) copies += star->children().size();
    EXPECT_EQ(copies, 3u) << "the copies are reused";
}

TEST_F(LevelCompletePanelTest, BonusLineAndPayout) {
    GameDataMgr::SetGold(100);
    GameDataMgr::SetHighScore(1000);
    // The gold counter belongs to a panel component on the same object. Setup does not add one, so
    // the other tests also show that SetData works without it.
    auto* card = panel->gameObject()->AddComponent<UIPanel>();
    card->goldText = Label("Gold", panel->gameObject());
    // Two stars pay 10 x 2, taking 100 gold to 120. The high score is a running sum, not a
    // maximum: 1000 + 90 gives 1090.
    panel->SetData("1", 90, LevelState::IsTwoStar, true);
    EXPECT_EQ(panel->bonusGold->text, "+10x2 gold");
    EXPECT_EQ(GameDataMgr::Gold(), 120);
    EXPECT_EQ(card->goldText->text, "120") << "the card's gold counter shows the payout";
    EXPECT_EQ(GameDataMgr::HighScore(), 1090);
    // A grade without stars shows none and keeps the last count of stars.
    panel->SetData("1", 40, LevelState::IsOpen, true);
    EXPECT_EQ(panel->bonusGold->text, "+10x2 gold");
    EXPECT_EQ(GameDataMgr::Gold(), 140);
    for (const GameObject* star : stars) EXPECT_FALSE(star->activeSelf());
    // With the last argument false nothing is paid and the score of 500 is not added. The high
    // score stays at 1130, which is 1090 plus the 40 of the call before.
    panel->SetData("1", 500, LevelState::IsThreeStar, false);
    EXPECT_EQ(panel->bonusGold->text, "Unlock new level to get free gold");
    EXPECT_EQ(GameDataMgr::Gold(), 140);
    EXPECT_EQ(GameDataMgr::HighScore(), 1130);
}

TEST_F(LevelCompletePanelTest, APayoutAtTheCeilingLeavesTheWalletFull) {
    constexpr int kFull = std::numeric_limits<int>::max();
    // Three stars pay 30 with room for 10, and the score of 360 has room for 100. Plain addition
    // would overflow the int, so both sums must stop at the largest value. The second call starts
    // from there and must leave them unchanged.
    GameDataMgr::SetGold(kFull - 10);
    GameDataMgr::SetHighScore(kFull - 100);
    panel->SetData("1", 360, LevelState::IsThreeStar, true);
    EXPECT_EQ(GameDataMgr::Gold(), kFull);
    EXPECT_EQ(GameDataMgr::HighScore(), kFull);
    panel->SetData("2", 360, LevelState::IsThreeStar, true);
    EXPECT_EQ(GameDataMgr::Gold(), kFull);
    EXPECT_EQ(GameDataMgr::HighScore(), kFull);
}

}  // namespace

// A card that waits before it is seen: the payout is at once, the parts and the animations come after.
TEST_F(LevelCompletePanelTest, AWaitingCardPaysAtOnceAndAnimatesOnceItIsSeen) {
    GameObject* root = panel->gameObject();
    panel->revealDelay = 0.6f;
    // The wait begins when the object becomes active, so the card is switched off and on after the
    // delay is set.
    root->SetActive(false);
    root->SetActive(true);  // the card comes up
    ASSERT_TRUE(panel->isHolding());
    for (GameObject* child : root->children()) EXPECT_FALSE(child->activeSelf()) << child->name;

    // Read here rather than assumed, as this test does not set the wallet. One star pays 10 x 1.
    const int gold = GameDataMgr::Gold();
    panel->SetData("3", 250, LevelState::IsOneStar, true);
    EXPECT_EQ(GameDataMgr::Gold(), gold + 10) << "paid when the level ends, not when the card shows";
    w.Advance(0.5);
    EXPECT_EQ(panel->scoreText->text, "0") << "the count-up waits for the card";
    // Now 0.65 s in total, just past the delay of 0.6, so the parts have been switched on.
    w.Advance(0.15);
    EXPECT_FALSE(panel->isHolding());
    for (GameObject* child : root->children()) {
        if (child->name == "Star2" || child->name == "Star3") continue;  // their turn comes later
        EXPECT_TRUE(child->activeSelf()) << child->name;
    }
    EXPECT_TRUE(stars[0]->activeSelf());
    // The second of counting runs from the reveal, not from SetData. The gold is checked again
    // afterwards because the reveal must not pay a second time.
    w.Advance(1.05);
    EXPECT_EQ(panel->scoreText->text, "250");
    EXPECT_EQ(GameDataMgr::Gold(), gold + 10);
}

TEST_F(LevelCompletePanelTest, ACardLeftWhileItWaitsIsWholeWhenItComesBack) {
    GameObject* root = panel->gameObject();
    panel->revealDelay = 0.6f;
    root->SetActive(false);
    root->SetActive(true);
    panel->SetData("3", 250, LevelState::IsTwoStar, false);
    w.Advance(0.2);
    // Leaving during the wait ends it and switches the hidden parts back on. Without that they
    // would stay off on a card that is no longer waiting.
    root->SetActive(false);  // the page changed before the card was seen
    EXPECT_FALSE(panel->isHolding());
    EXPECT_TRUE(panel->levelText->gameObject()->activeSelf());
    // Longer than the 0.4 s the wait had left, so a reveal still pending from the old filling
    // would have started the count by now.
    w.Advance(1.0);
    EXPECT_EQ(panel->scoreText->text, "0") << "nothing of the old filling ran while it was away";

    root->SetActive(true);  // the next level's card waits again
    EXPECT_TRUE(panel->isHolding());
    EXPECT_FALSE(panel->levelText->gameObject()->activeSelf());
    panel->SetData("4", 90, LevelState::IsThreeStar, false);
    // The wait of 0.6 and the count of one second, each with 0.05 to spare. The texts must come
    // from the second filling, 4 and 90, with nothing left of the 3 and 250 from the first.
    w.Advance(0.65 + 1.05);
    EXPECT_FALSE(panel->isHolding());
    EXPECT_EQ(panel->levelText->text, "4");
    EXPECT_EQ(panel->scoreText->text, "90");
}
