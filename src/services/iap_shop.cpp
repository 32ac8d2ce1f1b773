// The gold shop: buying a hint or a swap with gold, and refreshing the wallet's counter labels.
#include "services/iap_shop.h"

#include "audio/audio_manager.h"
#include "common/saturating.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "play/game_panel.h"
#include "progress/game_data_mgr.h"
#include "ui/dialog_message.h"
#include "ui/number_text.h"

namespace {
void SetNumber(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}
// The wallet's counters are narrow: at their ceiling they show "2.1B", not a number cut short.
void SetCount(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = CompactNumber(value);
}
void SetBadge(const engine::Ref<engine::Text>& label, int value) {
    if (label) label->text = GamePanel::CountText(value);
}
}  // namespace

void IAPShop::Awake() {
    // A shop already marked for destruction doesn't count as the live one, so a new copy can take
    // its place. Returning here leaves Instance on the first shop.
    if (Instance && Instance.get() != this && !Instance->destroyRequested()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void IAPShop::OnEnable() { engine::Log::Info("OnEnable called"); }

void IAPShop::Start() { UpdateGold(); }

void IAPShop::UpdateGold() {
    SetCount(goldText, GameDataMgr::Gold());
    SetCount(hintText, GameDataMgr::Hint());
    SetCount(swapText, GameDataMgr::Swap());
    // The game page's badges read as the game page writes them ("Free" at 0), whoever wrote them last.
    SetBadge(hintTextGame, GameDataMgr::Hint());
    SetBadge(swapTextGame, GameDataMgr::Swap());
}

void IAPShop::UpdateScore() { SetNumber(scoreText, GameDataMgr::HighScore()); }

// Both refusals come before any change, so the wallet moves only in the last branch. With 120 gold
// and the default prices, "swap" costs 100: one swap is added and 20 gold remain.
void IAPShop::BuyHintSwap(const std::string& type) {
    const bool hint = type == "hint";
    const int price = hint ? hintPrice : swapPrice;
    const std::string item = hint ? "hint" : "swap";
    // Gold equal to the price is enough: 50 gold buys a 50 gold hint and leaves 0.
    if (GameDataMgr::Gold() < price) {
        DialogMessage::Instance()->OpenDialog(
            "Oops!", "You don't have enough gold to buy " + item + " (" + std::to_string(price) + " gold)!", [] {});
    } else if ((hint ? GameDataMgr::Hint() : GameDataMgr::Swap()) == saturating::kCeiling) {
        // A count that cannot rise any further is not paid for.
        DialogMessage::Instance()->OpenDialog("Oops!", "You can't hold any more " + item + "s!", [] {});
    } else {
        if (hint)
            GameDataMgr::AddHint(1);
        else
            GameDataMgr::AddSwap(1);
        // The price is taken before the dialog text is built, because that text reads the totals
        // back from the store and must show them after the purchase.
        GameDataMgr::AddGold(-price);
        DialogMessage::Instance()->OpenDialog("Success",
                                              "+1 " + item + "\nGold left: " + std::to_string(GameDataMgr::Gold()) +
                                                  "\nHint: " + std::to_string(GameDataMgr::Hint()) +
                                                  "\nSwap: " + std::to_string(GameDataMgr::Swap()),
                                              [] {});
        AudioManager::Instance()->Shot("completed");
    }
    // Runs after a refusal too, which brings the labels back in line with the store.
    UpdateGold();
}
