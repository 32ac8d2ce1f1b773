// The gold shop: buying a hint or a swap through the shop's buttons with and without enough gold, the
// exact dialog texts, the sound, the counter labels and the one live shop.
#include "services/iap_shop.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "audio/audio_fixture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "progress/game_data_mgr.h"
#include "ui/dialog_message.h"

namespace {

using engine::GameObject;

// Builds the dialog and the shop by hand and wires them as a scene would. Most tests set the
// wallet, tap a real button and then compare the stored counts, the dialog, the labels and the
// recorded sounds.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A single clip under this name means the sound is recorded as "completed#0", the string
        // CompletedSounds looks for.
        w.manager->sounds.push_back(Sound{"completed", {audio_testing::Clip("completed#0")}});
        GameObject* dialogObject = GameObject::Create("Dialog");
        dialog = dialogObject->AddComponent<DialogMessage>();
        dialog->dialogPanel = GameObject::Create("DialogPanel", dialogObject);
        dialog->tileText = Label("Title", dialogObject);
        dialog->messageText = Label("Message", dialogObject);
        dialog->okObj = GameObject::Create("Ok", dialogObject);
        // Closed from the start, so finding the panel open later proves that the purchase opened
        // it.
        dialog->dialogPanel->SetActive(false);

        GameObject* shopObject = GameObject::Create("Shop");
        // Kept inactive while the labels and buttons are attached, so that the shop does not start
        // before its fields are set.
        shopObject->SetActive(false);
        shop = shopObject->AddComponent<IAPShop>();
        shop->goldText = Label("Gold", shopObject);
        shop->hintText = Label("Hint", shopObject);
        shop->swapText = Label("Swap", shopObject);
        shop->hintTextGame = Label("HintGame", shopObject);
        shop->swapTextGame = Label("SwapGame", shopObject);
        shop->scoreText = Label("Score", shopObject);
        // The buttons are 150 high and their positions are 400 apart, so they do not overlap and a
        // tap reaches only the one it is meant for.
        hintButton = BuyButton("BuyHint", shopObject, {0, 200}, "hint");
        swapButton = BuyButton("BuySwap", shopObject, {0, -200}, "swap");
        shopObject->SetActive(true);
        // The first frame lets the shop start and fill its labels; after it the recorded sounds
        // are dropped, so each test counts from zero.
        w.Step();
        w.audio().Clear();
    }

    static engine::Text* Label(const std::string& name, GameObject* parent) {
        return GameObject::Create(name, parent)->AddComponent<engine::Text>();
    }
    GameObject* BuyButton(const std::string& name, GameObject* parent, engine::Vec2 at, const std::string& type) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform.sizeDelta = {600, 150};
        object->transform.localPosition = engine::Vec3(at);
        object->AddComponent<engine::Image>();
        // The word is captured by value because the parameter is only a reference, which is gone
        // by the time the button is pressed.
        object->AddComponent<engine::Button>()->onClick.AddListener([this, type] { shop->BuyHintSwap(type); });
        return object;
    }
    // Writes the stored counts directly, past the shop and its prices.
    static void Wallet(int gold, int hint, int swap) {
        GameDataMgr::SetGold(gold);
        GameDataMgr::SetHint(hint);
        GameDataMgr::SetSwap(swap);
    }
    int CompletedSounds() {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The count covers all sounds since the
        // recording was last cleared, not just the latest tap.
        for (const std::string& clip : w.audio().OneShots()) n += clip == "completed#0";
        return n;
    }
    // Expects plain digits, so it suits only counts below the compact forms: a game badge already
    // changes at 1000.
    void ExpectLabels(int gold, int hint, int swap) {
        EXPECT_EQ(shop->goldText->text, std::to_string(gold));
        EXPECT_EQ(shop->hintText->text, std::to_string(hint));
        EXPECT_EQ(shop->swapText->text, std::to_string(swap));
        EXPECT_EQ(shop->hintTextGame->text, std::to_string(hint));
        EXPECT_EQ(shop->swapTextGame->text, std::to_string(swap));
    }

public:
    audio_testing::AudioWorld w;
    DialogMessage* dialog = nullptr;
    IAPShop* shop = nullptr;
    // Public because the case tables name it as &ShopTest::hintButton, and a derived test class
    // may not form a pointer to a protected member through its base.
    GameObject* hintButton = nullptr;
    GameObject* swapButton = nullptr;
};

// The price may use up all the gold: 50 - 50 leaves 0 and the hints go from 2 to 3. The message
// quotes the counts after the purchase, not before it.
TEST_F(ShopTest, GoldEqualToThePriceBuysTheItemAndLeavesNone) {
    Wallet(50, 2, 1);
    w.Tap(hintButton);
    EXPECT_EQ(GameDataMgr::Gold(), 0);
    EXPECT_EQ(GameDataMgr::Hint(), 3);
    EXPECT_EQ(GameDataMgr::Swap(), 1);
    EXPECT_TRUE(dialog->dialogPanel->activeSelf());
    EXPECT_EQ(dialog->tileText->text, "Success");
    EXPECT_EQ(dialog->messageText->text, "+1 hint\nGold left: 0\nHint: 3\nSwap: 1");
    EXPECT_EQ(CompletedSounds(), 1);
    ExpectLabels(0, 3, 1);
}

TEST_F(ShopTest, GoldOneBelowThePriceExplainsAndChangesNothing) {
    struct Case {
        // A pointer to member lets the table name a button without holding the object; it is
        // resolved against the running test in the loop.
        GameObject* ShopTest::*button;
        int gold;
        const char* message;
    };
    const Case cases[] = {
        {&ShopTest::hintButton, 49, "You don't have enough gold to buy hint (50 gold)!"},
        {&ShopTest::swapButton, 99, "You don't have enough gold to buy swap (100 gold)!"},
    };
    for (const Case& c : cases) {
        Wallet(c.gold, 4, 5);
        w.Tap(this->*c.button);
        EXPECT_EQ(dialog->tileText->text, "Oops!");
        EXPECT_EQ(dialog->messageText->text, c.message);
        EXPECT_EQ(GameDataMgr::Gold(), c.gold);
        EXPECT_EQ(GameDataMgr::Hint(), 4);
        EXPECT_EQ(GameDataMgr::Swap(), 5);
        EXPECT_EQ(CompletedSounds(), 0);
        // The labels must match the wallet even after a refusal.
        ExpectLabels(c.gold, 4, 5);
        dialog->OnPressOkButton();  // its OK does nothing more than close it
        EXPECT_FALSE(dialog->dialogPanel->activeSelf());
    }
}

// Adding one to a count at the largest int would overflow, so the purchase must be refused before
// any gold is taken. The 500 gold covers either price, which leaves the full count as the only
// reason to refuse.
TEST_F(ShopTest, ACountThatCannotRiseIsNotPaidFor) {
    constexpr int kFull = std::numeric_limits<int>::max();
    struct Case {
        GameObject* ShopTest::*button;
        int hint;
        int swap;
        const char* message;
    };
    const Case cases[] = {
        {&ShopTest::hintButton, kFull, 5, "You can't hold any more hints!"},
        {&ShopTest::swapButton, 4, kFull, "You can't hold any more swaps!"},
    };
    for (const Case& c : cases) {
        Wallet(500, c.hint, c.swap);
        w.Tap(this->*c.button);
        EXPECT_EQ(dialog->tileText->text, "Oops!");
        EXPECT_EQ(dialog->messageText->text, c.message);
        EXPECT_EQ(GameDataMgr::Gold(), 500);
        EXPECT_EQ(GameDataMgr::Hint(), c.hint);
        EXPECT_EQ(GameDataMgr::Swap(), c.swap);
        EXPECT_EQ(CompletedSounds(), 0);
        dialog->OnPressOkButton();
    }
    // One below the ceiling still buys, and fills the count.
    Wallet(500, kFull - 1, 0);
    // The count rises from one below the maximum to the maximum itself, and 500 - 50 leaves 450
    // gold.
    w.Tap(hintButton);
    EXPECT_EQ(GameDataMgr::Hint(), kFull);
    EXPECT_EQ(GameDataMgr::Gold(), 450);
}

TEST_F(ShopTest, ASwapCostsAHundredGold) {
    Wallet(250, 1, 0);
    w.Tap(swapButton);
    EXPECT_EQ(GameDataMgr::Gold(), 150);
    EXPECT_EQ(GameDataMgr::Swap(), 1);
    EXPECT_EQ(GameDataMgr::Hint(), 1);
    EXPECT_EQ(dialog->messageText->text, "+1 swap\nGold left: 150\nHint: 1\nSwap: 1");
    EXPECT_EQ(CompletedSounds(), 1);
    ExpectLabels(150, 1, 1);
}

// Only the exact lower-case word "hint" buys a hint. The 100 gold tells the two apart: a swap
// leaves 0, a hint would leave 50.
TEST_F(ShopTest, AnyWordButHintBuysASwap) {
    for (const char* word : {"Hint", "", "hints"}) {
        Wallet(100, 0, 0);
        shop->BuyHintSwap(word);
        EXPECT_EQ(GameDataMgr::Swap(), 1) << word;
        EXPECT_EQ(GameDataMgr::Hint(), 0) << word;
        EXPECT_EQ(GameDataMgr::Gold(), 0) << word;
    }
}

// The price is read when buying, so a change on the running shop counts at once, in the message
// too: 29 is too little for 30, and 31 leaves 1.
TEST_F(ShopTest, PricesSetInTheSceneAreCharged) {
    shop->hintPrice = 30;
    Wallet(29, 0, 0);
    shop->BuyHintSwap("hint");
    EXPECT_EQ(dialog->messageText->text, "You don't have enough gold to buy hint (30 gold)!");
    Wallet(31, 0, 0);
    shop->BuyHintSwap("hint");
    EXPECT_EQ(GameDataMgr::Gold(), 1);
}

TEST_F(ShopTest, LabelsShowTheWalletAtStartAndTheHighScoreOnRequest) {
    Wallet(98765, 8, 9);
    GameDataMgr::SetHighScore(4321);
    GameObject* other = GameObject::Create("Later");
    other->SetActive(false);
    // Without this the fresh shop would count as a second one and be destroyed, as the last test
    // shows.
    IAPShop::Instance = nullptr;
    IAPShop* fresh = other->AddComponent<IAPShop>();
    // Only two labels are given, so the shop has to cope with the missing hint and swap labels
    // when it fills the rest.
    fresh->goldText = Label("Gold", other);
    fresh->scoreText = Label("Score", other);
    other->SetActive(true);
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "OnEnable called"));
    EXPECT_EQ(fresh->goldText->text, "");  // filled once, before its first frame
    w.Step();
    EXPECT_EQ(fresh->goldText->text, "98765");  // plain digits, no grouping
    // The first frame fills the gold but not the score, which waits for UpdateScore.
    EXPECT_EQ(fresh->scoreText->text, "");
    fresh->UpdateScore();
    EXPECT_EQ(fresh->scoreText->text, "4321");
}

// Counters at their ceiling fit their labels: the shop's in a compact form, the game's badges as "999+".
TEST_F(ShopTest, CountersAtTheirCeilingShowACompactForm) {
    // The same count can look different in the two places: 1000 swaps stay "1000" in the shop but
    // become "999+" on the game's badge, and 100000 hints give "100K" and "999+".
    Wallet(2147483647, 100000, 1000);
    shop->UpdateGold();
    EXPECT_EQ(shop->goldText->text, "2.1B");
    EXPECT_EQ(shop->hintText->text, "100K");
    EXPECT_EQ(shop->swapText->text, "1000");
    EXPECT_EQ(shop->hintTextGame->text, "999+");
    EXPECT_EQ(shop->swapTextGame->text, "999+");
}

TEST_F(ShopTest, ASecondShopDestroysItsWholeObject) {
    GameObject* second = GameObject::Create("SecondShop");
    second->AddComponent<IAPShop>();
    // The newcomer is gone after one frame, and the shop that came first stays the live instance.
    w.Step();
    EXPECT_EQ(w.scene().Find("SecondShop"), nullptr);
    EXPECT_EQ(IAPShop::Instance.get(), shop);
}

}  // namespace
