#include "play/first_level_guide.h"

#include <algorithm>
#include <utility>

#include "board/cell_item.h"
#include "board/game_controller.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "play/game_mgr.h"
#include "progress/level_state.h"
#include "progress/mission_manager.h"
#include "ui/event_dispatcher_extension.h"
#include "ui/listener_callback.h"

namespace {

// The light on the two shown tiles: the hint's yellow, held still rather than blinking.
constexpr engine::Color kLit = engine::Color::FromBytes(255, 214, 64);

bool OnBorder(const CellData& cell, const GameController& board) {
    return cell.posX == 0 || cell.posY == 0 || cell.posX == board.width - 1 || cell.posY == board.height - 1;
}

// The turns of a line through its points: a bend is a point where the way changes.
int Turns(const std::vector<CellData>& points) {
    std::vector<CellData> corners;
    for (const CellData& point : points)
        if (corners.empty() || corners.back().posX != point.posX || corners.back().posY != point.posY)
            corners.push_back(point);
    int turns = 0;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        const bool inAlong = corners[i - 1].posY == corners[i].posY;
        const bool outAlong = corners[i].posY == corners[i + 1].posY;
        if (inAlong != outAlong) ++turns;
    }
    return turns;
}

// The first level of the catalogue in play order, whose win makes a store from before the guide an old one.
bool FirstLevelWon() {
    if (!MissionManager::HasInstance()) return false;
    const MissionManager* missions = MissionManager::Instance();
    if (missions->Missions.empty() || missions->Missions.front().levels.empty()) return false;
    const int mission = missions->Missions.front().ID;
    const int level = missions->Missions.front().levels.front().ID;
    return missions->GetLevelState(level, mission) >= LevelState::IsOneStar;
}

bool IsFirstLevel(const Level& level) {
    if (!MissionManager::HasInstance()) return false;
    const MissionManager* missions = MissionManager::Instance();
    if (missions->Missions.empty() || missions->Missions.front().levels.empty()) return false;
    return missions->MissionCurrentID == missions->Missions.front().ID &&
           level.ID == missions->Missions.front().levels.front().ID;
}

}  // namespace

std::optional<FirstLevelGuide::ShownPair> FirstLevelGuide::ChoosePair(const GameController& board) {
    std::optional<ShownPair> best;
    auto rank = [](const ShownPair& pair) { return pair.overTop ? 3 : pair.overBorder ? 2 : pair.turns == 2 ? 1 : 0; };
    const auto& tiles = board.cellItems;
    for (size_t i = 0; i < tiles.size(); ++i) {
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            CellItem* a = tiles[i].get();
            CellItem* b = tiles[j].get();
            if (!a || !b) continue;
            std::optional<GameController::Path> bends = board.CheckPath(a, b);
            if (!bends) continue;
            ShownPair pair{a, b, {CellData(*a)}, 0, false, false};
            for (const CellData& bend : *bends) {
                pair.line.push_back(bend);
                pair.overBorder = pair.overBorder || OnBorder(bend, board);
                pair.overTop = pair.overTop || bend.posY == board.height - 1;
            }
            pair.line.push_back(CellData(*b));
            pair.turns = Turns(pair.line);
            if (!best || rank(pair) > rank(*best)) best = std::move(pair);
            if (rank(*best) == 3) return best;
        }
    }
    return best;
}

bool FirstLevelGuide::IsNewPlayer() {
    if (engine::Prefs::HasKey(kSeenKey)) return engine::Prefs::GetInt(kSeenKey, 0) != 1;
    return !FirstLevelWon();
}

void FirstLevelGuide::OnEnable() {
    EventDispatcherExtension::RegisterListener(this, EventID::UpdateLevel,
                                               ListenerCallback::Bind(this, &FirstLevelGuide::OnLevelStarted));
}

void FirstLevelGuide::OnDisable() {
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateLevel,
                                             ListenerCallback::Bind(this, &FirstLevelGuide::OnLevelStarted));
}

void FirstLevelGuide::OnLevelStarted(engine::Component*, const EventPayload&) {
    // A new start ends what was shown for the last board; its clock was cleared with the start.
    if (showing()) Finish(false);
    if (!GameMgr::HasInstance() || !GameController::HasInstance()) return;
    const GameMgr* play = GameMgr::Instance();
    if (!play->currentLevel || !IsFirstLevel(*play->currentLevel) || !IsNewPlayer()) return;
    GameController* board = GameController::Instance();
    std::optional<ShownPair> pair = ChoosePair(*board);
    // A full board joins only neighbours unless a pair meets over the border, and only the border above
    // the board is always on screen: deal a pair there to show when it has none.
    if ((!pair || !pair->overTop) && MakeBorderPair(*board)) pair = ChoosePair(*board);
    if (pair) Show(std::move(*pair));
}

bool FirstLevelGuide::MakeBorderPair(GameController& board) {
    // The two ends of the top row join over the border above it with two turns, whatever stands between;
    // one of them trades its type with a tile of the other's, so every type keeps its count.
    const int top = board.height - 2;
    CellItem* left = nullptr;
    CellItem* right = nullptr;
    for (const engine::Ref<CellItem>& ref : board.cellItems) {
        CellItem* tile = ref.get();
        if (!tile || tile->posY != top) continue;
        if (!left || tile->posX < left->posX) left = tile;
        if (!right || tile->posX > right->posX) right = tile;
    }
    if (!left || !right || right->posX - left->posX < 2) return false;
    if (left->cellType == right->cellType) return true;
    CellItem* partner = nullptr;
    for (const engine::Ref<CellItem>& ref : board.cellItems) {
        CellItem* tile = ref.get();
        if (tile && tile != left && tile != right && tile->cellType == left->cellType) partner = tile;
    }
    if (!partner) return false;
    std::swap(right->cellType, partner->cellType);
    for (CellItem* tile : {right, partner}) {
        const auto type = static_cast<size_t>(tile->cellType);
        tile->UpdateSprite(type < board.sprites.size() ? board.sprites[type] : nullptr);
        if (tile->posX >= 0 && static_cast<size_t>(tile->posX) < board.cellDatas.size() && tile->posY >= 0 &&
            static_cast<size_t>(tile->posY) < board.cellDatas[static_cast<size_t>(tile->posX)].size())
            board.cellDatas[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)].cellType = tile->cellType;
    }
    return true;
}

void FirstLevelGuide::Show(ShownPair pair) {
    engine::Prefs::SetInt(kSeenKey, 1);
    engine::Prefs::Save();  // shown once, even if the program goes before the level ends
    GameMgr::Instance()->clockHeld = true;
    for (CellItem* tile : {pair.first.get(), pair.second.get()}) tile->OnColorUpdated(kLit);
    if (card) card->SetActive(true);
    if (pauseControl) pauseControl->SetActive(false);
    shown_ = std::move(pair);
    DrawLine();
    if (line) line->gameObject()->SetActive(true);
}

void FirstLevelGuide::DrawLine() {
    engine::Polyline* drawn = line.get();
    const GameController* board = GameController::HasInstance() ? GameController::Instance() : nullptr;
    if (!drawn || !shown_ || !board || !board->gridParent) return;
    // The line's points are cells of the grid; it is drawn over the whole page (a line over the top border
    // crosses the bar), so they are carried from the grid's space into the line's, as the board is fitted now.
    const engine::Affine2 toLine =
        drawn->gameObject()->LocalToCanvas().Inverse() * board->gridParent->LocalToCanvas();
    drawn->points.clear();
    for (const CellData& point : shown_->line) drawn->points.push_back(toLine.Apply(point.posWord.xy()));
}

void FirstLevelGuide::Skip() {
    if (showing()) Finish(true);
}

void FirstLevelGuide::Finish(bool releaseClock) {
    if (shown_) {
        for (CellItem* tile : {shown_->first.get(), shown_->second.get()})
            if (tile && !tile->isSelected) tile->OnColorUpdated(engine::Color::White());
    }
    shown_.reset();
    if (line) line->gameObject()->SetActive(false);
    if (card) card->SetActive(false);
    if (pauseControl) pauseControl->SetActive(true);
    if (releaseClock && GameMgr::HasInstance()) GameMgr::Instance()->clockHeld = false;
}

bool FirstLevelGuide::PairStillShown() const {
    if (!GameController::HasInstance()) return false;
    const GameController* board = GameController::Instance();
    CellItem* a = shown_->first.get();
    CellItem* b = shown_->second.get();
    if (!a || !b || a->cellType != b->cellType) return false;  // gone, or shuffled apart
    auto onBoard = [board](const CellItem* tile) {
        return std::any_of(board->cellItems.begin(), board->cellItems.end(),
                           [tile](const engine::Ref<CellItem>& ref) { return ref.get() == tile; });
    };
    return onBoard(a) && onBoard(b);
}

void FirstLevelGuide::Update() {
    if (!showing()) return;
    // The level ended under the guide (home, a restart): nothing is left to hold.
    if (!GameMgr::HasInstance() || !GameMgr::Instance()->levelInProgress()) {
        Finish(false);
        return;
    }
    // The pair was removed (or shuffled away): the player has it, and the clock starts.
    if (!PairStillShown()) {
        Finish(true);
        return;
    }
    DrawLine();  // the board is fitted again when the screen changes shape
}
