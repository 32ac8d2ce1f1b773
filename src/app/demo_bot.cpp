/*
 * Plays the game by itself through queued taps, reports each finished level and takes pictures of
 * what it meets. Update drives it once a frame: the stall watch and the picture countdown run
 * first, then an ad or an open dialog takes the frame, and only without them is the current page
 * noted and, when the wait has run out, acted on. On the game page a turn makes at most one tap,
 * so a pair takes two turns, with the second tile remembered between them. The counters of pairs,
 * levels, dialogs and ads double as the sign that the game still moves.
 */
#include "app/demo_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "engine/world.h"
#include "platform/desktop/house_ads.h"
#include "engine/prefs.h"
#include "play/first_level_guide.h"
#include "play/game_mgr.h"
#include "progress/level_item.h"
#include "progress/mission_item.h"
#include "progress/mission_manager.h"
#include "ui/dialog_message.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"

namespace {

const char* Slides(MoveMode mode) {
    switch (mode) {
        case MoveMode::Idle: return "still";
        case MoveMode::Left: return "slides left";
        case MoveMode::Right: return "slides right";
        case MoveMode::Up: return "slides up";
        case MoveMode::Dow: return "slides down";
        case MoveMode::OutToIn: return "slides to the middle";
        case MoveMode::InToOut: return "slides outwards";
    }
    // Reached only by a value outside the listed modes; the label stays printable.
    return "?";
}

int Stars(LevelState state) {
    switch (state) {
        case LevelState::IsOneStar: return 1;
        case LevelState::IsTwoStar: return 2;
        case LevelState::IsThreeStar: return 3;
        // Every other state, such as open or locked, counts as no stars.
        default: return 0;
    }
}

// True when a tap at the object's centre reaches it (and not a card or another page in front of it).
bool Reachable(engine::GameObject* object) {
    // A null object is simply out of reach, so callers may pass the result of a failed lookup.
    if (!object || !object->activeInHierarchy()) return false;
    // The ray may hit a child, such as a label on a button, so the hit's parents are climbed until
    // the object itself or the root is passed.
    for (engine::GameObject* hit = engine::World::Current().Raycast(object->CanvasRect().center()); hit;
         hit = hit->parent())
        if (hit == object) return true;
    return false;
}

}  // namespace

std::string DemoBot::LevelName(int missionId, int levelId) {
    MissionManager* missions = MissionManager::Instance();
    // Ids count from 0 and are shown from 1: missionId 0 with levelId 2 reads "Level 3 of mission
    // 1" unless the catalogue names the mission. Ids out of range keep the number and a "?" for
    // the slide.
    std::string mission = "mission " + std::to_string(missionId + 1);
    if (missionId >= 0 && missionId < static_cast<int>(missions->MissionsOrigin.size()) &&
        !missions->MissionsOrigin[missionId].missionName.empty())
        mission = missions->MissionsOrigin[missionId].missionName;
    std::string slides = "?";
    if (const std::vector<Level>* levels = missions->GetLevelFromMissionByMissionID(missionId))
        if (levelId >= 0 && levelId < static_cast<int>(levels->size())) slides = Slides((*levels)[levelId].moveMode);
    return "Level " + std::to_string(levelId + 1) + " of " + mission + " (" + slides + ")";
}

// Queues a press and a release at the object's centre; nothing is pressed during this call. It
// does not check what lies in front, so callers that care ask Reachable first.
void DemoBot::TapObject(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return;
    engine::Vec2 at = object->CanvasRect().center();
    engine::World& world = engine::World::Current();
    world.QueuePointer({engine::RawPointerEvent::Type::Down, 0, at});
    world.QueuePointer({engine::RawPointerEvent::Type::Up, 0, at});
}

// A name that is not in the scene gives null, which TapObject ignores, so a missing button costs
// only the turn.
void DemoBot::TapButton(const std::string& objectName) { TapObject(engine::World::Current().scene().Find(objectName)); }

void DemoBot::ReportLevel(bool won) {
    GameMgr* play = GameMgr::Instance();
    // The win or loss has already been counted by NotePage; without a level there is just no line
    // to write.
    if (!play->currentLevel) return;
    const Level& level = *play->currentLevel;
    // Time used is the allowance less what is left, with both clamped at 0. With timePlay 300 and
    // timeCurrent 180.4 it is 119.6, reported as 120 s; a clock at -0.2 gives 300 s, not more.
    const long seconds = std::lround(std::max(0.0f, play->timePlay - std::max(0.0f, play->timeCurrent)));
    std::string line = LevelName(level.MissionID, level.ID) + ": ";
    if (won) {
        const int stars = Stars(play->levelState);
        line += "won, " + std::to_string(stars) + (stars == 1 ? " star, " : " stars, ");
    } else {
        // The reason for a loss is read from the clock alone: none left means time ran out,
        // anything left is put down to swaps.
        line += play->timeCurrent <= 0.0f ? "lost (time's up), " : "lost (out of swaps), ";
    }
    line += std::to_string(play->scoreTotal) + " points, " + std::to_string(seconds) + " s";
    levelLines_.push_back(line);
    // A report callback replaces the console line and the log entry; the line is kept in
    // levelLines_ either way.
    if (report) {
        report(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        engine::Log::Info("Demo: " + line);
    }
}

void DemoBot::NotePage(const std::string& page) {
    // Acts on the change of page only, so a result card that stays up for many frames is counted
    // and reported once.
    if (page == lastPage_) return;
    lastPage_ = page;
    wait_ = std::max(wait_, 1.0f);  // a new page is looked at (and its picture taken) before it is tapped
    if (page == pages::kCompleted) {
        ++levelsWon_;
        ReportLevel(true);
    } else if (page == pages::kFailed || page == pages::kGameOver) {
        ++levelsLost_;
        ReportLevel(false);
    }
    if (!page.empty()) ShootWhenDue(page);
}

void DemoBot::ShootWhenDue(const std::string& what) {
    if (shotsFolder.empty()) return;
    // There is a single pending picture: a new subject replaces one still waiting and starts the
    // delay again.
    shotSubject_ = what;
    shotDue_ = kShotDelay;
}

void DemoBot::PlayTurn() {
    GameController* board = GameController::Instance();
    // This must come before the stray-selection check: after the first tap of a pair its tile is
    // selected, and that check would tap it again and undo the pair.
    if (CellItem* second = pendingSecond_.get()) {
        pendingSecond_.reset();
        TapObject(second->gameObject());
        ++pairsTapped_;
        return;
    }
    if (board->firstSelected) {  // a stray selection: tap it again to clear it
        TapObject(board->firstSelected->gameObject());
        return;
    }
    const auto& tiles = board->cellItems;
    // Takes the first connected pair in list order. The type test comes first to spare the path
    // search for tiles that cannot match. If nothing connects, the turn ends without a tap and the
    // next one scans again.
    for (size_t i = 0; i < tiles.size(); ++i) {
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            CellItem* a = tiles[i].get();
            CellItem* b = tiles[j].get();
            if (!a || !b || a->cellType != b->cellType) continue;
            if (!board->CheckPath(a, b)) continue;
            TapObject(a->gameObject());
            // Only the first tile is tapped now; the second waits for the next turn, secondsPerTap
            // later.
            pendingSecond_ = b;
            return;
        }
    }
}

// A house ad over the game: watched to its end, as a patient player would, then closed. True while one is up.
bool DemoBot::WatchAd() {
    engine::GameObject* close = engine::World::Current().scene().Find(desktop::HouseAds::kCloseName);
    if (!close) {
        adWatched_ = 0.0f;
        return false;
    }
    // Zero marks the first frame of an ad, so its picture is asked for before the time starts to
    // add up.
    if (adWatched_ == 0.0f) ShootWhenDue("HouseAd");
    adWatched_ += engine::Time::unscaledDeltaTime();
    if (adWatched_ >= kAdWatchSeconds) {
        TapObject(close);
        ++adsClosed_;
        // Back to zero, so an ad that is still up gets another full watch before the next tap on
        // its close control.
        adWatched_ = 0.0f;
    }
    return true;
}

// The dialog: read for a moment, then a message is taken with OK and an offer answered yes and no in turn.
bool DemoBot::AnswerDialog() {
    DialogMessage* dialog = DialogMessage::HasInstance() ? DialogMessage::Instance() : nullptr;
    if (!dialog || !dialog->isOpen()) {
        dialogWait_ = 0.0f;
        return false;
    }
    if (dialogWait_ == 0.0f) ShootWhenDue("Dialog");
    dialogWait_ += engine::Time::unscaledDeltaTime();
    // Still reading, but the dialog holds the frame: returning true keeps Update from tapping the
    // page behind it.
    if (dialogWait_ < 1.5f) return true;
    dialogWait_ = 0.0f;
    engine::GameObject* ok = dialog->okObj.get();
    engine::GameObject* answer = nullptr;
    std::string said;
    // A visible OK control marks a plain message; otherwise the dialog is treated as an offer with
    // yes and no.
    if (ok && ok->activeInHierarchy()) {
        answer = ok;
        said = "OK";
    } else {
        // An even count says yes and an odd one no. Messages taken with OK are counted too: an
        // offer at 0, a message at 1 and an offer at 2 give yes, OK, yes.
        const bool yes = dialogsAnswered_ % 2 == 0;
        answer = yes ? dialog->yesObj.get() : dialog->noObj.get();
        said = yes ? "yes" : "no";
    }
    const std::string title = dialog->tileText ? dialog->tileText->text : std::string();
    engine::Log::Info("Demo: answered " + said + " to \"" + title + "\"");
    ++dialogsAnswered_;
    if (Reachable(answer)) {
        TapObject(answer);
    } else {
        dialog->OnPressCloseButton();  // no control in reach: the box's close control says no
    }
    return true;
}

void DemoBot::PickMission() {
    // The mission in progress, as a player carrying on would pick: the first open one not yet cleared
    // (with every open one cleared, the last open one).
    MissionItem* pick = nullptr;
    // Ids are compared rather than trusting the order of FindAll. With mission 0 cleared, 1 open
    // and 2 locked, pick is 1; with 0 and 1 both cleared and 2 locked, pick stays null and
    // lastOpen is 1.
    MissionItem* lastOpen = nullptr;
    for (MissionItem* item : engine::World::Current().scene().FindAll<MissionItem>()) {
        if (item->missionState == MissionState::IsLock) continue;
        if (!lastOpen || item->MissionID > lastOpen->MissionID) lastOpen = item;
        if (item->missionState != MissionState::IsClear && (!pick || item->MissionID < pick->MissionID)) pick = item;
    }
    if (!pick) pick = lastOpen;
    if (pick && Reachable(pick->gameObject())) {
        TapObject(pick->gameObject());
    } else if (pick) {
        pick->OnPressMissionItem();  // scrolled out of reach: pressed as the tile would be
    } else {
        // No mission is open at all, so the bot leaves the page instead of waiting on it.
        TapButton("MissionBackButton");
    }
}

void DemoBot::PickLevel() {
    // The level open to play (the first not yet cleared); when every level is cleared, the first one.
    LevelItem* pick = nullptr;
    // The fallback is the lowest ID whatever its state, used when no item is open to play.
    LevelItem* first = nullptr;
    for (LevelItem* item : engine::World::Current().scene().FindAll<LevelItem>()) {
        // An item without a level has no ID to compare, so it cannot be picked.
        if (!item->level) continue;
        if (!first || item->level->ID < first->level->ID) first = item;
        if (item->levelState == LevelState::IsOpen && (!pick || item->level->ID < pick->level->ID)) pick = item;
    }
    if (!pick) pick = first;
    if (pick && Reachable(pick->gameObject())) {
        TapObject(pick->gameObject());
    } else if (pick) {
        pick->OnClick();  // on another page of the grid: pressed as the tile would be
    } else {
        TapButton("LevelBackButton");
    }
}

void DemoBot::GoOn(const std::string& page) {
    wait_ = 1.0f;  // menus and cards are read at a calmer pace than the board is played
    if (page == pages::kStart) {
        engine::GameObject* missions = engine::World::Current().scene().Find("MissionsButton");
        // The first visit to the start page goes by way of the mission list, later ones straight
        // to play. The flag is set only when the missions button exists, so a page without it
        // falls back to the play button.
        if (!routeShown_ && missions) {
            routeShown_ = true;
            TapObject(missions);
        } else {
            TapButton("PlayButton");
        }
    } else if (page == pages::kMission) {
        PickMission();
    } else if (page == pages::kLevel) {
        PickLevel();
    } else if (page == pages::kGame) {
        // Replaces the calmer wait set above, so board taps follow at secondsPerTap. While isPlay
        // is false no tile is tapped, but the turn is still spent.
        wait_ = secondsPerTap;
        if (GameMgr::Instance()->isPlay) PlayTurn();
    } else if (page == pages::kPause) {
        TapButton("ResumeButton");
    } else if (page == pages::kShop) {
        TapButton("ShopBackButton");
    } else if (page == pages::kCompleted) {
        TapButton("NextButton");
    } else if (page == pages::kFailed || page == pages::kGameOver) {
        TapButton("ReplayButton");
    } else if (page == pages::kWin) {
        TapButton("HomeButton");
    }
}

// Describes the screen for the stall warning in WatchForProgress; it only reads and taps nothing.
std::string DemoBot::WhatItSees(const std::string& page) const {
    std::string seen = "page " + (page.empty() ? std::string("(none)") : page);
    DialogMessage* dialog = DialogMessage::HasInstance() ? DialogMessage::Instance() : nullptr;
    if (dialog && dialog->isOpen())
        seen += ", dialog \"" + (dialog->tileText ? dialog->tileText->text : std::string()) + "\"";
    if (engine::World::Current().scene().Find(desktop::HouseAds::kCardName)) seen += ", a house ad";
    if (page == pages::kGame) {
        GameMgr* play = GameMgr::Instance();
        seen += ", " + std::to_string(GameController::Instance()->cellItems.size()) + " tiles, " +
                (play->isPlay ? "clock running" : "clock stopped");
    }
    std::string buttons;
    for (engine::Button* button : engine::World::Current().scene().FindAll<engine::Button>()) {
        // Lists only buttons that a tap would work on: those switched off or covered by something
        // else are left out.
        if (!button->interactable || !Reachable(button->gameObject())) continue;
        buttons += (buttons.empty() ? "" : " ") + button->gameObject()->name;
    }
    return seen + ", buttons in reach: " + (buttons.empty() ? std::string("none") : buttons);
}

void DemoBot::WatchForProgress(const std::string& page) {
    const bool dialogOpen = DialogMessage::HasInstance() && DialogMessage::Instance()->isOpen();
    // The page alone would look stalled during a long level, so the counters join it. On page P
    // with 3 pairs, 1 win, no loss, 2 dialogs and 1 ad the mark is "P|3|1|0|2|1|", with a "d" at
    // the end while a dialog is open.
    const std::string mark = page + "|" + std::to_string(pairsTapped_) + "|" + std::to_string(levelsWon_) + "|" +
                             std::to_string(levelsLost_) + "|" + std::to_string(dialogsAnswered_) + "|" +
                             std::to_string(adsClosed_) + "|" + (dialogOpen ? "d" : "");
    if (mark != progressMark_) {
        progressMark_ = mark;
        idle_ = 0.0f;
        return;
    }
    idle_ += engine::Time::unscaledDeltaTime();
    if (idle_ < stuckSeconds) return;
    // Starts the count anew, so a lasting stall is reported once per stuckSeconds and not on each
    // frame.
    idle_ = 0.0f;
    // Back leads out of most places; on the start page it would end the game, so there it only tells.
    const bool back = page != pages::kStart;
    engine::Log::Warning("Demo: nothing has happened for " + std::to_string(static_cast<int>(stuckSeconds)) +
                         " s; it sees " + WhatItSees(page) + (back ? "; pressing back" : ""));
    if (back) engine::World::Current().QueueKeyDown(engine::Key::Escape);
}

// The bot knows the rules: the first level's guide would only hold its clock, so it counts as seen and
// every level plays as it did before the guide.
void DemoBot::Awake() { engine::Prefs::SetInt(FirstLevelGuide::kSeenKey, 1); }

void DemoBot::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    const std::string page = UIManager::Instance()->GetCurrentPage();
    // Runs before the early returns below, so an ad or a dialog that never goes away is noticed as
    // a stall too.
    WatchForProgress(page);
    // A negative shotDue_ means no picture is pending. The countdown crosses zero once, which
    // takes one picture, and then rests until ShootWhenDue sets it again.
    if (shotDue_ >= 0.0f) {
        shotDue_ -= dt;
        if (shotDue_ < 0.0f && static_cast<int>(shots_.size()) < maxShots) {
            char file[64];
            // Numbers start at 1 and follow the pictures already taken, so the first dialog
            // picture of a run that has two others is 003-Dialog.png. A long subject is cut to fit
            // the buffer.
            std::snprintf(file, sizeof file, "%03d-%s.png", static_cast<int>(shots_.size()) + 1, shotSubject_.c_str());
            const std::string path = shotsFolder + "/" + file;
            engine::ScreenCapture::CaptureScreenshot(path);
            shots_.push_back(path);
        }
    }
    // An ad goes before a dialog and both before the page. While either is up, wait_ stands still
    // and a page that has changed underneath is noted, counted and reported only afterwards.
    if (WatchAd()) return;
    if (AnswerDialog()) return;
    NotePage(page);
    wait_ -= dt;
    if (wait_ > 0.0f) return;
    wait_ = secondsPerTap;
    GoOn(page);
}
