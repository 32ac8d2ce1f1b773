/*
 * Plays one level from a seed and returns how it went. Building the bot sets up the world, the
 * scene and the counters; its run then starts the level and repeats two steps, one that decides
 * and queues input and one that advances the world by a frame and asks the checker about it. Input
 * is decided in a fixed order: background, ads, dialogs, the wait between taps, then the page and
 * the board. The bot's choices draw on one generator, so an added, removed or reordered draw
 * changes the rest of the board for the same seed.
 */
#include "board_run.h"

#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "app/scene/game_scene.h"
#include "board/game_controller.h"
#include "board_checker.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/headless/fake_ads.h"
#include "engine/prefs.h"
#include "play/first_level_guide.h"
#include "play/game_mgr.h"
#include "progress/game_data_mgr.h"
#include "progress/mission_manager.h"
#include "support/headless_world.h"
#include "ui/dialog_message.h"
#include "ui/event_dispatcher.h"
#include "ui/ui_manager.h"

namespace soak {

namespace {

constexpr double kStep = testing_support::HeadlessWorld::kStep;
constexpr float kLingerSeconds = 2.5f;     // watched after the end, for a second end or a late shuffle
constexpr int kFrameLimit = 60 * 60 * 20;  // twenty minutes of frames: far past any countdown

// How fast the bot taps: seconds between its taps (0: both tiles of a pair in one frame).
struct Pace {
    const char* name;
    // Runs from the first tile to the second; an open dialog is also left this long before its
    // answer.
    float tapGap;
    // Runs from the second tile to the search for the next pair.
    float pairGap;
};
constexpr Pace kPaces[] = {
    {"slow", 0.7f, 0.9f},
    {"steady", 0.3f, 0.35f},
    {"fast", 0.08f, 0.05f},   // two removals within 0.1 s: shifts and rebuilds overlap
    {"frantic", 0.0f, 0.0f},  // a pair a frame, tapped while the last one's tiles still glide
};
// Kept out of the table above so that a random board cannot draw it.
constexpr Pace kDesignerPace = {"designer", 0.4f, 0.4f};

// Holds one board from scene to result. The members are built in the order they are declared, so
// the generator, the world, the ads and the checker all exist before the constructor's body builds
// the scene.
class BoardBot {
public:
    // The bot, the world and the checker each get their own number from the one seed. The bot's
    // folds the upper half into the lower, so all 64 bits count: seed 5 gives the bot 5 and the
    // checker 12.
    BoardBot(const SoakData& data, const BoardPlan& plan)
        : plan_(plan),
          rng_(static_cast<std::uint32_t>(plan.seed ^ (plan.seed >> 32))),
          world_(static_cast<unsigned>(plan.seed * 2654435761u)),
          checker_(static_cast<unsigned>(plan.seed + 7)) {
        // The 4 must equal the number of paces in the table.
        pace_ = plan.designer ? kDesignerPace : kPaces[Pick(4)];
        // The dispatcher is shared by the whole process, so it is emptied before this board's
        // scene is built; doing it later would drop listeners the new scene had added.
        EventDispatcher::ClearAllListener();
        scene::SceneSetup setup;
        setup.catalogue = data.catalogue;
        setup.tilePictures = data.tilePictures;
        scene::BuildGameScene(setup);
        Frame();  // the default page comes up
        engine::Prefs::SetInt(FirstLevelGuide::kSeenKey, 1);  // a bot needs no guide; its clock runs as ever
        if (plan.designer) {
            // With no hints and a thousand shuffles, a dead board costs the designers' bot a
            // shuffle that can be counted instead of ending the level.
            GameDataMgr::SetHint(0);
            GameDataMgr::SetSwap(kDesignerSwaps);
        } else {
            // Few counters, so the offers come up; now and then no connection, so their offline form does.
            GameDataMgr::SetHint(Pick(3));
            GameDataMgr::SetSwap(Pick(3));
            if (Chance(0.15)) world_.device().reachability = engine::NetworkReachability::NotReachable;
        }
        // Read after the counters are set, since the designers' shuffle count is the difference
        // from this value.
        swapsAtStart_ = GameDataMgr::Swap();
    }

    BoardResult Run() {
        MissionManager* missions = MissionManager::Instance();
        // Both ids go in before the start call, which takes no arguments.
        missions->MissionCurrentID = plan_.mission;
        missions->LevelCurrentID = plan_.level;
        GameMgr::Instance()->PlayGameFromLevel();
        Note("start mission " + std::to_string(plan_.mission) + " level " + std::to_string(plan_.level) + " at a " +
             pace_.name + " pace");
        GameController* board = GameController::Instance();
        // The controller's size includes a border of one cell on each side, so a 4x4 level has a
        // width and height of 6.
        result_.width = board->width - 2;
        result_.height = board->height - 2;
        result_.moveMode = static_cast<int>(board->moveMode);
        result_.countdown = GameMgr::Instance()->timePlay;
        result_.pace = pace_.name;
        float linger = 0.0f;
        // The bot acts before the frame, so its taps are queued when the world steps. After the
        // level ends the loop goes on for the linger time, and it does not stop while in the
        // background. If the frame limit comes first, the result keeps ended false and an empty
        // outcome.
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            Act();
            Frame();
            if (!GameMgr::Instance()->levelInProgress()) {
                if (!result_.ended) EndOfLevel();
                linger += static_cast<float>(kStep);
                if (linger >= kLingerSeconds && !world_.world().inBackground()) break;
            }
        }
        checker_.AtEnd(*board, *GameMgr::Instance());
        Collect();
        return result_;
    }

private:
    static constexpr int kDesignerSwaps = 1000;

    // Gives 0 to n - 1, so n must be at least 1; callers that pass a list's size check first that
    // it is not empty.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

    void Note(const std::string& what) {
        // Counted even when nothing is printed, so a step number in a report matches the one in a
        // replay.
        ++step_;
        if (plan_.verbose) std::printf("step %d (frame %d): %s\n", step_, frame_, what.c_str());
    }

    void Frame() {
        world_.Step(1);
        ++frame_;
        GameController* board = GameController::Instance();
        GameMgr* play = GameMgr::Instance();
        if (!board || !play) return;
        // No game time passes in the background, so the checker must not count such a frame as
        // quiet time.
        const float delta = world_.world().inBackground() ? 0.0f : world_.world().deltaTime();
        checker_.AfterFrame(*board, *play, UIManager::Instance()->GetCurrentPage(), delta);
        // The checker's list only grows, so starting at the reported count copies each entry once,
        // with the step and frame it first appeared at.
        for (size_t i = reported_; i < checker_.violations().size(); ++i) {
            result_.violations.push_back("step " + std::to_string(step_) + " (frame " + std::to_string(frame_) +
                                         "): " + checker_.violations()[i]);
            if (plan_.verbose) std::printf("VIOLATION %s\n", result_.violations.back().c_str());
        }
        reported_ = checker_.violations().size();
    }

    // A missing or hidden object is passed over without a note, so the step count covers only taps
    // really sent. Press and release are queued together at the object's centre as it is now, and
    // the next frame takes them.
    void Tap(engine::GameObject* object, const std::string& what) {
        if (!object || !object->activeInHierarchy()) return;
        const engine::Vec2 at = object->CanvasRect().center();
        world_.world().QueuePointer({engine::RawPointerEvent::Type::Down, 0, at});
        world_.world().QueuePointer({engine::RawPointerEvent::Type::Up, 0, at});
        Note("tap " + what);
    }
    void TapNamed(const std::string& name) { Tap(world_.scene().Find(name), name); }

    // Runs once, on the first frame that finds the level over. The tests go from the most
    // specific: the game-over page, then the clock, then an empty board, and what is left is a
    // lack of shuffles. With a countdown of 60 and 22.5 left, the bot used 37.5 seconds.
    void EndOfLevel() {
        result_.ended = true;
        GameMgr* play = GameMgr::Instance();
        result_.botSeconds = play->timePlay - play->timeCurrent;
        const std::string page = UIManager::Instance()->GetCurrentPage();
        if (page == "GameOverPage")
            result_.outcome = "video closed";
        else if (!(play->timeCurrent > 0.0f))
            result_.outcome = "out of time";
        else if (GameController::Instance()->cellItems.empty())
            result_.outcome = "won";
        else
            result_.outcome = "out of swaps";
        Note("the level ended on " + UIManager::Instance()->GetCurrentPage());
    }

    void Collect() {
        result_.won = checker_.won();
        // Starting at 1000 and ending at 997 means three shuffles. For the other bots the field
        // stays 0.
        if (plan_.designer) result_.shuffles = swapsAtStart_ - GameDataMgr::Swap();
    }

    // The ads service answers as the network would: loads complete (now and then fail), and a video or
    // an interstitial on screen is watched a while, then closed or, for a video, watched to its reward.
    bool Ads() {
        // Each ad object is answered once, so a failed load is not drawn again on every frame
        // until it succeeds.
        for (const auto& ad : ads_.interstitials)
            if (!ad->loaded && !ad->showing && ad->loads > 0 && answeredLoads_.insert(ad.get()).second) {
                if (plan_.designer || Chance(0.8))
                    ad->CompleteLoad();
                else
                    ad->FailLoad("No fill");
            }
        for (const auto& ad : ads_.rewardeds)
            if (!ad->loaded && !ad->showing && ad->loads > 0 && answeredLoads_.insert(ad.get()).second) {
                if (plan_.designer || Chance(0.85))
                    ad->CompleteLoad();
                else
                    ad->FailLoad("No fill");
            }
        for (const auto& ad : ads_.interstitials)
            if (ad->showing) {
                // Returning true while the ad is watched holds back the rest of the turn, so the
                // bot does not tap the page under it.
                if ((adWait_ += static_cast<float>(kStep)) < 1.0f) return true;
                adWait_ = 0.0f;
                Note("close the interstitial");
                ad->Close();
                return true;
            }
        for (const auto& ad : ads_.rewardeds)
            if (ad->showing) {
                if ((adWait_ += static_cast<float>(kStep)) < 1.5f) return true;
                adWait_ = 0.0f;
                if (plan_.designer || Chance(0.7)) {
                    Note("watch the video to its reward");
                    ad->WatchToTheEnd();
                } else {
                    Note("close the video before its reward");
                    ad->Close();
                }
                return true;
            }
        return false;
    }

    bool Dialog() {
        DialogMessage* dialog = DialogMessage::Instance();
        if (!dialog || !dialog->isOpen()) {
            dialogWait_ = 0.0f;
            return false;
        }
        // The time restarts whenever no dialog is open. At the frantic pace the gap is 0, so the
        // answer comes on the first frame.
        if ((dialogWait_ += static_cast<float>(kStep)) < pace_.tapGap) return true;
        dialogWait_ = 0.0f;
        engine::GameObject* ok = dialog->okObj.get();
        engine::GameObject* yes = dialog->yesObj.get();
        engine::GameObject* no = dialog->noObj.get();
        // A visible OK is the answer when there is one. Otherwise the random bots say yes 60 times
        // in 100, and the other 40 split evenly between no and the close button.
        if (ok && ok->activeInHierarchy()) {
            Tap(ok, "the dialog's OK");
        } else if (plan_.designer || Chance(0.6)) {
            Tap(yes, "the dialog's yes");
        } else if (Chance(0.5)) {
            Tap(no, "the dialog's no");
        } else {
            TapNamed("CloseButton");
        }
        return true;
    }

    // A pair the connection test joins, looked for from a random tile so the bot does not always clear
    // the board in reading order; none on a dead board.
    std::pair<CellItem*, CellItem*> FindPair() {
        GameController* board = GameController::Instance();
        const auto& tiles = board->cellItems;
        const size_t n = tiles.size();
        // Also keeps an empty list away from the random pick below.
        if (n < 2) return {nullptr, nullptr};
        const size_t start = plan_.designer ? 0 : static_cast<size_t>(Pick(static_cast<int>(n)));
        for (size_t k = 0; k < n; ++k) {
            // The search wraps round: with 10 tiles and start 7 it tries 7, 8, 9, then 0 to 6. The
            // inner loop covers the whole list, so a joinable pair is found from whichever start.
            CellItem* a = tiles[(start + k) % n].get();
            for (size_t j = 0; j < n; ++j) {
                CellItem* b = tiles[j].get();
                if (!a || !b || a == b || a->cellType != b->cellType) continue;
                if (board->CheckPath(a, b)) return {a, b};
            }
        }
        return {nullptr, nullptr};
    }

    void PlayTurn() {
        GameController* board = GameController::Instance();
        // The second tile of a chosen pair comes before anything else. It was picked on an earlier
        // turn, so it is tested again; if it is gone, the turn goes on to a new choice.
        if (CellItem* second = pendingSecond_.get()) {
            pendingSecond_.reset();
            Tap(second->gameObject(),
                "the second tile " + std::to_string(second->posX) + "," + std::to_string(second->posY));
            wait_ = pace_.pairGap;
            return;
        }
        // No second tile is waiting here, so a selection is left over, for example from a random
        // tap. It is cleared first, so that a new pair starts with nothing selected.
        if (CellItem* stray = board->firstSelected.get()) {
            Tap(stray->gameObject(), "the selected tile again to clear it");
            return;
        }
        if (!plan_.designer && Chance(0.03) && !board->cellItems.empty()) {
            CellItem* any =
                board->cellItems[static_cast<size_t>(Pick(static_cast<int>(board->cellItems.size())))].get();
            if (any) Tap(any->gameObject(), "a random tile");
            return;
        }
        auto [a, b] = FindPair();
        if (!a) {
            // A dead board: the game shuffles it itself once the map is rebuilt; now and then the
            // player asks first.
            if (!plan_.designer && Chance(0.3)) TapNamed("ShuffleButton");
            // Waits a little before searching again, so the bot does not search the dead board on
            // every frame.
            wait_ = 0.2f;
            return;
        }
        Tap(a->gameObject(), "the first tile " + std::to_string(a->posX) + "," + std::to_string(a->posY));
        if (pace_.tapGap <= 0.0f) {
            // Queued after the first tile in the same frame; the order of the two calls is the
            // order of the taps.
            Tap(b->gameObject(), "the second tile " + std::to_string(b->posX) + "," + std::to_string(b->posY));
            wait_ = pace_.pairGap;
            return;
        }
        pendingSecond_ = b;
        wait_ = pace_.tapGap;
    }

    void Act() {
        engine::World& world = world_.world();
        if (world.inBackground()) {
            // The count is set after this check, so a count of 1 gives exactly one frame in the
            // background before the return.
            if (--backgroundFrames_ <= 0) {
                world.SetInBackground(false);
                Note("back from the background");
            }
            return;
        }
        // Ads and dialogs come before the wait, so they are answered on their own timers and the
        // pause between taps stands still meanwhile.
        if (Ads()) return;
        if (Dialog()) return;
        const std::string page = UIManager::Instance()->GetCurrentPage();
        wait_ -= static_cast<float>(kStep);
        if (wait_ > 0.0f) return;
        GameMgr* play = GameMgr::Instance();
        if (page == "PausePage") {
            TapNamed("ResumeButton");
            wait_ = pace_.tapGap;
            return;
        }
        // Once the level has ended the bot stops touching the board, though ads and dialogs are
        // still answered while the run lingers.
        if (page != "GamePage" || !play->levelInProgress()) return;
        if (!plan_.designer) {
            // These chances are drawn only on turns where the wait has run out, not on every
            // frame, and each one only if those before it missed.
            if (Chance(0.01)) {
                TapNamed("HintButton");
                return;
            }
            if (Chance(0.006)) {
                TapNamed("ShuffleButton");
                return;
            }
            if (Chance(0.004)) {
                TapNamed("PauseButton");
                // Stays paused for 0.5 to about 1.48 seconds; the resume tap above waits for this
                // to run out.
                wait_ = 0.5f + static_cast<float>(Pick(60)) / 60.0f;
                return;
            }
            if (Chance(0.003)) {
                backgroundFrames_ = 1 + Pick(90);
                world.SetInBackground(true);
                Note("to the background for " + std::to_string(backgroundFrames_) + " frames");
                return;
            }
        }
        PlayTurn();
    }

    BoardPlan plan_;
    std::mt19937 rng_;
    testing_support::HeadlessWorld world_;
    headless::FakeAds ads_;
    BoardChecker checker_;
    Pace pace_{};
    BoardResult result_;
    // Addresses kept only to compare, never to read through.
    std::set<const void*> answeredLoads_;
    engine::Ref<CellItem> pendingSecond_;
    float wait_ = 0.0f;
    float adWait_ = 0.0f;
    float dialogWait_ = 0.0f;
    int backgroundFrames_ = 0;
    int step_ = 0;
    int frame_ = 0;
    size_t reported_ = 0;
    int swapsAtStart_ = 0;
};

}  // namespace

// Run one board at a time: the bot works through the game's shared managers and empties the shared
// dispatcher, so two bots at once would disturb each other.
BoardResult PlayBoard(const SoakData& data, const BoardPlan& plan) {
    BoardBot bot(data, plan);
    return bot.Run();
}

}  // namespace soak
