// The board controller: owns the board in play. It builds a level's board (grid with its empty border,
// dealt pairs, tiles from the pool), keeps the live tiles in reading order, answers whether two tiles
// connect and by which line, finds whether any pair is left, shuffles a dead board, marks hints and
// offers rewarded videos for more hints and swaps.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/cell_data.h"
#include "board/cell_item.h"
#include "board/line_connect.h"
#include "board/rules/board.h"
#include "board/rules/connection.h"
#include "board/rules/removal.h"
#include "board/rules/shift.h"
#include "common/move_mode.h"
#include "common/singleton_component.h"
#include "engine/assets.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/routine.h"
#include "play/game_mgr.h"
#include "progress/level.h"

class GameController : public SingletonComponent<GameController> {
public:
    static const char* TypeName() { return "GameController"; }

    using Path = std::vector<CellData>;

    std::shared_ptr<const engine::Prefab> destroyParticle;  // burst where a tile is removed
    std::shared_ptr<const engine::Prefab> comboParticle;    // burst on a combo
    engine::Ref<engine::GameObject> gridParent;             // parent of tiles, bursts and texts
    std::vector<std::vector<CellData>> cellDatas;           // occupancy map, [column][row]
    std::vector<engine::Ref<CellItem>> cellItems;           // live tiles, top row first, left to right
    engine::Ref<LineConnect> line;
    int width = 0;   // columns, border included
    int height = 0;  // rows, border included
    engine::Ref<GameMgr> gameMgr;
    engine::Ref<CellItem> firstSelected;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    MoveMode moveMode = MoveMode::Idle;
    engine::Ref<engine::GameObject> rectGrid;  // the area the board must fit in
    std::vector<engine::SpriteRef> sprites;    // one picture per tile type
    std::shared_ptr<const engine::Prefab> comboxText;
    int comboCount = 0;
    int totalScore = 0;
    std::array<std::string, 7> comboDefaultText{"",         "Super",      "Cambrian", "Triassic",
                                                "Jurassic", "Cretaceous", "Dynamite"};

    // How many reshuffles a shuffle tries before it makes a pair by hand (see OnSwap).
    int shuffleAttempts = 100;

    // Building the board.
    void InitMap(GameMgr* _gameMgr, const Level& levelData, MoveMode _moveMode);
    void Reset();
    void GoHome();
    void GenMap();
    CellItem* CreateItem(int type, int i, int j);
    void SortList();
    engine::Vec2 GetPos(int posX, int posY) const;

    // The connection test: the two bend points of the chosen line, or none. Answers exactly as
    // CheckPathPlain, through the bit-mask search where the board allows it.
    std::optional<Path> CheckPath(const CellItem* firstItem, const CellItem* secondItem) const;
    std::vector<CellData> GetCellsEnableFromCell(const CellData& from) const;
    bool CheckPathLine(const CellData& to, const CellData& from) const;
    static bool CheckNearby(const CellData& first, const CellData& second);
    static float Distance(const CellData& first, const CellData& second);

    // The search as the rules state it, cell by cell with fresh lists: the reference the fast form is
    // checked against.
    std::optional<Path> CheckPathPlain(const CellItem* firstItem, const CellItem* secondItem) const;

    // Whether any pair is left: true for an empty board, else whether some pair in scan order connects.
    bool CheckAnswer() const;
    bool CheckAnswerPlain() const;
    // The plain view the rules core reads, built afresh: the map's types and the tiles, in list order.
    rules::Board BoardView() const;
    // The shuffle: permutes the tiles' types until a pair connects. Free when autoCheck is true; else it
    // spends one swap, or opens the last-chance offer when none is left.
    void OnSwap(bool autoCheck);
    // The player's shuffle and hint requests (the controls on the game page).
    void Swap();
    void Hint();
    void RemoveHint();
    // Removes the first pair in scan order as if the player had tapped it; nothing without a pair.
    void Trick();

    // The rewarded-video offers when a counter is empty.
    void GetHint();
    void GetSwap();
    void GetSwapLastChance();

    // Taps and pair removal.
    void OnPressItem(CellItem* item);
    void OnPair(Path path, CellItem* firstItem, CellItem* secondItem);
    void DestroyCellEffect(CellItem* cell);
    void DrawLineConnect(const Path& path);
    void CheckWin(int lastScore);

    // Sliding after a removal, and the map rebuild with the dead-board test that follows it.
    engine::Routine MoveItem(CellItem* firstItem, CellItem* secondItem, float time);
    void MoveItemList(const std::vector<CellItem*>& list, Move move);
    void MoveOutToIn(CellItem* cellItem);
    void MoveInToOut(CellItem* cellItem);
    engine::Routine UpdateCellData();
    // Shifts of earlier removals that still wait for their frame (a pending one runs before the next
    // removal, so no two tiles ever end on one cell).
    int pendingShiftCount() const { return static_cast<int>(pendingShifts_.size()); }

    // The floating score texts of this board: at most kMaxFloatingTexts are seen at once (a new one lifts
    // the older ones and hides the oldest beyond that), and none outlives its board.
    static constexpr int kMaxFloatingTexts = 2;
    static constexpr float kFloatingTextRise = 120.0f;  // layout units an older text is lifted by a newer one
    int visibleFloatingTextCount() const;
    void ClearFloatingTexts();

    // Fades an object's image or text in or out over duration seconds of game time.
    engine::Routine fadeInAndOut(engine::GameObject* objectToFade, bool fadeIn, float duration);

private:
    // One removal's shift, from its removal until its body has run.
    struct PendingShift {
        engine::Ref<CellItem> firstItem;
        engine::Ref<CellItem> secondItem;
        engine::RoutineHandle routine;
        bool done = false;
    };
    void StartShift(CellItem* firstItem, CellItem* secondItem);
    engine::Routine MoveItem(std::shared_ptr<PendingShift> shift, float time);
    void RunPendingShifts();
    void DropPendingShifts();
    void RunShift(PendingShift& shift);
    void ShiftTiles(CellItem* firstItem, CellItem* secondItem);
    void ApplySteps(const std::vector<rules::Step>& steps);  // each through the tile's own MoveItem
    size_t PlaceOf(const CellItem* cell) const;              // its place in cellItems, or the list's size
    bool OnBoard(const CellItem* cell) const;
    void SetCellType(int x, int y, int type);
    std::vector<std::shared_ptr<PendingShift>> pendingShifts_;
    // Makes room for a new floating text and keeps it in the list of this board's texts.
    void AddFloatingText(engine::GameObject* text);
    // Shown texts, oldest first; one hidden early stays out of sight until the pool takes it back.
    std::vector<engine::Ref<engine::GameObject>> floatingTexts_;

    // The first pair in scan order that connects, with its line.
    struct AvailablePair {
        CellItem* first = nullptr;
        CellItem* second = nullptr;
        Path path;
    };
    std::optional<AvailablePair> FirstAvailablePair() const;
    GameMgr* Play() const;  // the play controller given to InitMap, else the scene's
    // Whether the level of this board is over (won, lost on time or for want of swaps): a late rebuild,
    // request or offer answer must not spend, shuffle or end it again.
    bool LevelOver() const;
    void SpendSwap();  // GameMgr::UpdateSwap, noting a level it ends
    // The rewarded-video route of every offer: the yes action stores the reward and shows the video.
    // skipped runs when the video closes before its reward (nothing: back to the level as it was).
    void ShowRewardedVideo(std::string success, std::function<void()> grant, std::function<void()> skipped = nullptr);
    void OfferSwapsOffline();
    // Opens an offer's question and notes it as the level's.
    void OpenOffer(const std::string& title, const std::string& message, const std::string& no, const std::string& yes,
                   std::function<void()> ok, std::function<void()> cancel);
    // Runs action only while the board the offer was opened for is still in play.
    std::function<void()> WhileInPlay(std::function<void()> action);
    // Counts every new board, so an offer's answer can tell whether its board is still the one in play.
    unsigned boardSerial_ = 0;
    bool levelLost_ = false;  // this board's level was failed by a declined or impossible shuffle
    // A removal's burst or floating text, under the grid, going back to its template's pool after life
    // seconds of game time (or, with untilFaded, when the burst's particles have all faded).
    engine::GameObject* SpawnEffect(const engine::Prefab& prefab, float life, bool untilFaded = false);

    CellData* MapCell(int x, int y);  // the map's cell, or none off the grid
    static rules::Tile TileOf(const CellItem* item);  // a vanished tile keeps its place, as gone
    Path PathOf(const rules::Link& link, const CellItem& first, const CellItem& second) const;
    void ShuffleTypes();
    void MakeTopPairMatch();
    void WriteBackTypes(const rules::Board& board);  // each live tile takes its place's type
    void ShowTypes();
};
