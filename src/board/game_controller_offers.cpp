// The offers of a rewarded video when the player is out of hints or swaps, and when a dead board needs
// a shuffle that no swap is left to pay for. Each offer is a question box; its yes shows a video whose
// reward opens a success box, and closing that box, in any way, grants the counters. A video closed before
// its reward goes back to the level as it was when the board still has a pair: the player declined an
// extra. Only the last chance, offered for a dead board, ends the level then. An offer belongs to its
// level: when the level ends first, the offer closes unanswered.
#include <string>
#include <utility>

#include "board/game_controller.h"
#include "common/utilities.h"
#include "engine/log.h"
#include "progress/game_data_mgr.h"
#include "services/ad_assistant.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"

namespace {
constexpr int kRewardCount = 3;

const char* const kSwapTitle = "No more selection";
const char* const kOfflineMessage = "Please connect to the internet and watch the video ad to get free swap turns!";
const char* const kSwapsGranted = "Success +3 swaps!";

void PostCount(GameController* sender, EventID id, int count) {
    EventDispatcherExtension::PostEvent(sender, id, EventPayload(count));
}
}  // namespace

std::function<void()> GameController::WhileInPlay(std::function<void()> action) {
    return [self = engine::Ref<GameController>(this), serial = boardSerial_, action = std::move(action)] {
        GameController* board = self.get();
        if (!board || board->boardSerial_ != serial || board->LevelOver()) return;
        action();
    };
}

void GameController::OpenOffer(const std::string& title, const std::string& message, const std::string& no,
                               const std::string& yes, std::function<void()> ok, std::function<void()> cancel) {
    DialogMessage::Instance()->OpenDialog(title, message, no, yes, std::move(ok), std::move(cancel));
    Play()->NoteLevelDialog(false);
}

void GameController::ShowRewardedVideo(std::string success, std::function<void()> grant,
                                       std::function<void()> skipped) {
    AdAssistant* ads = AdAssistant::Instance.get();
    if (!ads) {
        engine::Log::Warning("No ad controller in the scene: the rewarded video cannot be shown");
        return;
    }
    // The box that tells of the reward says it is the player's: however it is closed, it pays.
    ads->callBackRewardedAd = [self = engine::Ref<GameController>(this), success = std::move(success),
                               grant = std::move(grant)] {
        if (AdAssistant* live = AdAssistant::Instance.get()) live->RequestRewardedAd();
        DialogMessage::Instance()->OpenRewardDialog("Watch video", success, grant);
        if (GameController* board = self.get()) board->Play()->NoteLevelDialog(true);
    };
    ads->callBackRewardedAdSkipped = std::move(skipped);
    const unsigned before = DialogMessage::Instance()->openingId();
    ads->ShowRewardedAd();
    // No video: the ad controller's note of why belongs to this level too.
    if (DialogMessage::Instance()->openingId() != before) Play()->NoteLevelDialog(false);
}

void GameController::GetHint() {
    engine::Ref<GameController> self = this;
    auto grant = [self] {
        GameDataMgr::AddHint(kRewardCount);
        if (GameController* board = self.get()) PostCount(board, EventID::UpdateHint, GameDataMgr::Hint());
    };
    OpenOffer("Get Hint", "Watch a video ad to get more hint", "Cancel", "Watch +3",
              WhileInPlay([this, grant] { ShowRewardedVideo("Success +3 hints!", grant); }), nullptr);
}

// Both swap offers say the same without the internet: "Try again" asks again, "No" spends what is not
// there, which loses the level.
void GameController::OfferSwapsOffline() {
    OpenOffer(kSwapTitle, kOfflineMessage, "No", "Try again", WhileInPlay([this] { GetSwapLastChance(); }),
              WhileInPlay([this] { SpendSwap(); }));
}

void GameController::GetSwap() {
    engine::Ref<GameController> self = this;
    if (!Utilities::IsInternetAvailable()) {
        OfferSwapsOffline();
        return;
    }
    // The counter reads 3 afterwards whatever it held; the shuffle waits for the player's next request.
    auto grant = [self] {
        GameDataMgr::SetSwap(0);
        GameDataMgr::AddSwap(kRewardCount);
        if (GameController* board = self.get()) PostCount(board, EventID::UpdateSwap, GameDataMgr::Swap());
    };
    OpenOffer("Get swap", "Watch a video ad to get more swap", "No", "Watch +3",
              WhileInPlay([this, grant] { ShowRewardedVideo(kSwapsGranted, grant); }), nullptr);
}

void GameController::GetSwapLastChance() {
    engine::Ref<GameController> self = this;
    if (!Utilities::IsInternetAvailable()) {
        OfferSwapsOffline();
        return;
    }
    // The reward is the player's whatever happened meanwhile; one of the new swaps pays for the shuffle
    // at once, but only while the board it was offered for is still in play.
    auto shuffle = WhileInPlay([this] {
        RemoveHint();
        OnSwap(false);
    });
    auto grant = [self, shuffle] {
        GameDataMgr::AddSwap(kRewardCount);
        if (GameController* board = self.get()) PostCount(board, EventID::UpdateSwap, GameDataMgr::Swap());
        shuffle();
    };
    // Skipped, the board stays dead with nothing to pay for its shuffle: the level is over.
    auto gameOver = WhileInPlay([] { UIManager::Instance()->ShowPage(pages::kGameOver); });
    OpenOffer(kSwapTitle, "Do you want to watch a video to get more swap and continue the current game?", "No",
              "Watch +3", WhileInPlay([this, grant, gameOver] { ShowRewardedVideo(kSwapsGranted, grant, gameOver); }),
              WhileInPlay([this] { SpendSwap(); }));
}
