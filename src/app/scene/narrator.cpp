/*
 * Turns changes of page, board, banner and clock into short spoken lines. Each frame Update runs
 * four checks; each compares the present state with what it remembered from the frame before and
 * speaks on a difference, so a state that lasts is not repeated. The board and time checks also
 * read the page remembered by the page check, which makes the order of the calls matter.
 */
#include "app/scene/narrator.h"

#include <cmath>

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "engine/world.h"
#include "play/game_mgr.h"
#include "play/level_banner.h"
#include "ui/page_names.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace scene {
namespace {

void Say(const std::string& text) { engine::World::Current().announcements().Say(text); }

// The walk starts at the object itself and climbs to the root, so a caption nested at any depth
// under a button counts as inside it.
bool InsideButton(const engine::GameObject* object) {
    for (; object; object = object->parent())
        if (object->GetComponent<engine::Button>()) return true;
    return false;
}

// The texts a result card shows, in drawing order, its buttons' names left out.
std::string CardTexts(const UIManager& ui, const std::string& page) {
    std::string out;
    for (const auto& p : ui.pages) {
        if (p.name != page) continue;
        for (const auto& panel : p.panels) {
            if (!panel) continue;
            for (const engine::Text* text : panel->gameObject()->GetComponentsInChildren<engine::Text>()) {
                // Empty texts are skipped so that no stray separator is spoken: texts "A", "" and
                // "B" give "A. B".
                if (text->text.empty() || InsideButton(text->gameObject())) continue;
                out += (out.empty() ? "" : ". ") + text->text;
            }
        }
    }
    return out;
}

// These pages have their card's texts read out after the title; for the others the title is
// enough.
bool IsResult(const std::string& page) {
    return page == pages::kCompleted || page == pages::kFailed || page == pages::kWin || page == pages::kGameOver;
}

}  // namespace

std::string Narrator::PageTitle(const std::string& page) {
    if (page == pages::kStart) return "Start page";
    if (page == pages::kMission) return "Missions";
    if (page == pages::kLevel) return "Levels";
    if (page == pages::kGame) return "Level in play";
    if (page == pages::kPause) return "Paused";
    if (page == pages::kShop) return "Shop";
    if (page == pages::kCompleted) return "Level cleared";
    if (page == pages::kFailed) return "Level lost";
    if (page == pages::kWin) return "Every level cleared";
    if (page == pages::kGameOver) return "Game over";
    // A page without a title here is announced by its own name.
    return page;
}

void Narrator::WatchPage() {
    const UIManager* ui = UIManager::Instance();
    if (!ui || ui->GetCurrentPage() == page_) return;
    // Remembered before the empty check, so that a page which closes to none and opens again is
    // announced again.
    page_ = ui->GetCurrentPage();
    if (page_.empty()) return;
    std::string line = PageTitle(page_);
    if (IsResult(page_)) {
        const std::string texts = CardTexts(*ui, page_);
        if (!texts.empty()) line += ": " + texts;
    }
    Say(line);
}

void Narrator::WatchBoard() {
    GameController* board = GameController::Instance();
    if (!board) return;
    int tiles = 0;
    bool refusing = false;
    for (const auto& item : board->cellItems) {
        if (!item) continue;
        ++tiles;
        refusing = refusing || item->isRefusing();
    }
    // Speaks on the change from no tile refusing to some tile refusing; while the refusal lasts,
    // refusing_ holds it silent.
    if (refusing && !refusing_) Say("Not a pair");
    refusing_ = refusing;
    // A drop of one or two tiles during play is a removed pair. A larger drop, a rise or the first
    // count (tiles_ is still -1) stays silent, so a board that is filled or emptied at once is not
    // taken for a pair. From 24 tiles to 22 it says 11 pairs left.
    if (page_ == pages::kGame && tiles_ >= 0 && tiles < tiles_ && tiles_ - tiles <= 2) {
        const int pairs = tiles / 2;
        Say(pairs == 0 ? "Pair removed, none left" : "Pair removed, " + std::to_string(pairs) +
                                                         (pairs == 1 ? " pair left" : " pairs left"));
    }
    tiles_ = tiles;
}

void Narrator::WatchBanner() {
    const LevelBanner* told = engine::World::Current().scene().FindFirstActive<LevelBanner>();
    const bool shown = told && told->banner && told->banner->activeInHierarchy();
    if (shown && !bannerShown_) {
        std::string line = told->bannerTitle ? told->bannerTitle->text : "";
        if (told->bannerText && !told->bannerText->text.empty())
            line += (line.empty() ? "" : ". ") + told->bannerText->text;
        Say(line);
    }
    // Stored when hidden too, so the next slide is spoken.
    bannerShown_ = shown;
}

// In the last tenth of the time: once as it starts, then at every ten seconds.
void Narrator::WatchTime() {
    const GameMgr* play = GameMgr::Instance();
    if (!play || !play->isPlay || page_ != pages::kGame || play->timePlay <= 0.0f || play->timeCurrent <= 0.0f ||
        play->timeCurrent > play->timePlay * 0.1f) {
        // Forgetting the step makes the next entry into the last tenth speak at once, also after a
        // return from another page.
        timeStep_ = -1;
        return;
    }
    // Steps are tens of seconds rounded up. With 250 seconds to play, 25 left gives step 3 and the
    // exact "25 seconds left"; 20 left gives step 2 and "20 seconds left", 10 left gives "10
    // seconds left".
    const int step = static_cast<int>(std::ceil(play->timeCurrent / 10.0f));
    if (timeStep_ < 0 || step < timeStep_) {
        const int seconds = timeStep_ < 0 ? static_cast<int>(std::ceil(play->timeCurrent)) : step * 10;
        Say(std::to_string(seconds) + (seconds == 1 ? " second left" : " seconds left"));
    }
    // Stored on a rise as well: time gained within the last tenth is not spoken, but the countdown
    // from there is.
    timeStep_ = step;
}

// The board before the page: the last pair of a level is said before the card that follows it.
void Narrator::Update() {
    WatchBoard();
    WatchPage();
    WatchBanner();
    WatchTime();
}

void AddNarrator() { engine::GameObject::Create("Narrator")->AddComponent<Narrator>(); }

}  // namespace scene
