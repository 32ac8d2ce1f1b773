// The wallet: defaults while a key is absent, reads that never write, counts stored unchecked,
// and a high score that only rises.
#include "progress/game_data_mgr.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs.h"
#include "support/headless_world.h"

namespace {

// A getter supplies its default at read time and leaves the store alone, which is why the write
// count stays 0 and no key appears even after all four have been read.
TEST(GameDataMgr, FreshStoreReadsDefaultsAndStaysEmpty) {
    testing_support::HeadlessWorld w;
    EXPECT_EQ(GameDataMgr::Gold(), 200);
    EXPECT_EQ(GameDataMgr::Hint(), 15);
    EXPECT_EQ(GameDataMgr::Swap(), 25);
    EXPECT_EQ(GameDataMgr::HighScore(), 0);
    EXPECT_EQ(w.memoryPrefs().writes(), 0);
    for (const char* key : {"goldKEY", "HintKEY", "SwapKEY", "HighScoreKEY"}) EXPECT_FALSE(engine::Prefs::HasKey(key));
}

TEST(GameDataMgr, CountsAreStoredUnderTheirKeysUnchanged) {
    testing_support::HeadlessWorld w;
    GameDataMgr::SetHint(0);
    GameDataMgr::SetSwap(-3);
    GameDataMgr::SetGold(-50);
    EXPECT_EQ(GameDataMgr::Hint(), 0);  // the default applies only while the key is absent
    EXPECT_EQ(GameDataMgr::Swap(), -3);
    EXPECT_EQ(GameDataMgr::Gold(), -50);
    // The raw reads pass 99 as their fallback, so a count that was never stored would show up as
    // 99 instead of matching by luck.
    EXPECT_EQ(engine::Prefs::GetInt("HintKEY", 99), 0);
    EXPECT_EQ(engine::Prefs::GetInt("SwapKEY", 99), -3);
    EXPECT_EQ(engine::Prefs::GetInt("goldKEY", 99), -50);
}

// Keys are case sensitive: the 7 put under the capitalised key is neither read as gold nor
// overwritten when gold is saved.
TEST(GameDataMgr, GoldLivesOnlyUnderLowerCaseKey) {
    testing_support::HeadlessWorld w;
    engine::Prefs::SetInt("GoldKEY", 7);
    EXPECT_EQ(GameDataMgr::Gold(), 200);
    GameDataMgr::SetGold(321);
    EXPECT_EQ(engine::Prefs::GetInt("GoldKEY", 0), 7);
    EXPECT_EQ(engine::Prefs::GetInt("goldKEY", 0), 321);
}

TEST(GameDataMgr, HighScoreOnlyRises) {
    testing_support::HeadlessWorld w;
    GameDataMgr::SetHighScore(800);
    // Taken after 800 is stored, so the comparison below covers just the two calls that must not
    // write.
    int writes = w.memoryPrefs().writes();
    GameDataMgr::SetHighScore(500);
    EXPECT_EQ(GameDataMgr::HighScore(), 800);
    GameDataMgr::SetHighScore(800);
    EXPECT_EQ(w.memoryPrefs().writes(), writes);  // neither a lower nor an equal score writes
    GameDataMgr::SetHighScore(801);
    EXPECT_EQ(GameDataMgr::HighScore(), 801);
}

// Each row stores a value, applies a signed change and reads the result back. A sum outside the
// range of int must be clamped before it is formed, since signed overflow is undefined in C++. For
// example, kMax - 5 plus 30 would pass the ceiling by 25 and has to end at kMax.
TEST(GameDataMgr, ChangesStopAtTheCeilingAndTheFloorInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        int (*read)();
        void (*write)(int);
        void (*add)(int);
        int stored;
        int delta;
        int expected;
    };
    const Case cases[] = {
        {"gold at the ceiling", &GameDataMgr::Gold, &GameDataMgr::SetGold, &GameDataMgr::AddGold, kMax, 30, kMax},
        {"gold just below it", &GameDataMgr::Gold, &GameDataMgr::SetGold, &GameDataMgr::AddGold, kMax - 5, 30, kMax},
        {"gold spent", &GameDataMgr::Gold, &GameDataMgr::SetGold, &GameDataMgr::AddGold, 120, -100, 20},
        {"gold at the floor", &GameDataMgr::Gold, &GameDataMgr::SetGold, &GameDataMgr::AddGold, kMin, -1, kMin},
        {"hints", &GameDataMgr::Hint, &GameDataMgr::SetHint, &GameDataMgr::AddHint, kMax - 1, 3, kMax},
        {"swaps", &GameDataMgr::Swap, &GameDataMgr::SetSwap, &GameDataMgr::AddSwap, kMax, 1, kMax},
        {"high score", &GameDataMgr::HighScore, &GameDataMgr::SetHighScore, &GameDataMgr::AddHighScore, kMax - 9, 400,
         kMax},
        {"high score raised", &GameDataMgr::HighScore, &GameDataMgr::SetHighScore, &GameDataMgr::AddHighScore, 800, 50,
         850},
    };
    for (const Case& c : cases) {
        // Every row needs an empty store. SetHighScore ignores anything not above the stored
        // score, so the row that starts from 800 would fail if the kMax left by the row before it
        // were still there.
        testing_support::HeadlessWorld w;
        c.write(c.stored);
        c.add(c.delta);
        EXPECT_EQ(c.read(), c.expected) << c.name;
    }
}

// With no key present the score to beat is the default 0, so -10 is dropped. Gold and the other
// counts differ here: they accept negative values.
TEST(GameDataMgr, NegativeHighScoreOnFreshStoreWritesNothing) {
    testing_support::HeadlessWorld w;
    GameDataMgr::SetHighScore(-10);
    EXPECT_FALSE(engine::Prefs::HasKey("HighScoreKEY"));
    EXPECT_EQ(GameDataMgr::HighScore(), 0);
}

TEST(GameDataMgr, WalletSurvivesARestart) {
    // Declared outside the inner block so that it outlives the first world and can be handed to
    // the second.
    engine::MemoryPrefs store;  // stands for the device's store across two runs of the game
    {
        testing_support::HeadlessWorld first(1, &store);
        GameDataMgr::SetGold(GameDataMgr::Gold() + 30);
        GameDataMgr::SetHint(GameDataMgr::Hint() - 1);
        GameDataMgr::SetHighScore(450);
    }
    testing_support::HeadlessWorld second(2, &store);
    // 200 + 30 gives 230 and 15 - 1 gives 14. Swap was never written, so its 25 is still the
    // default and not a stored value.
    EXPECT_EQ(GameDataMgr::Gold(), 230);
    EXPECT_EQ(GameDataMgr::Hint(), 14);
    EXPECT_EQ(GameDataMgr::Swap(), 25);
    EXPECT_EQ(GameDataMgr::HighScore(), 450);
}

}  // namespace
