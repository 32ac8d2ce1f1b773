/*
 * Judges a running board from the outside: it compares the tile list, the map and the two searches
 * with one another and records each disagreement as text. AfterFrame applies the tile and level
 * rules every time, holds the map comparison back until the tile count has been still long enough,
 * and repeats the searches only when a hash shows that the board changed. The level rules compare
 * with state kept from the frame before, so one checker serves one level and must see its frames
 * in order. AtEnd comes last, as it reads what those frames gathered.
 */
#include "board_checker.h"

#include <algorithm>
#include <set>
#include <utility>

#include "board/game_controller.h"
#include "play/game_mgr.h"

namespace soak {

namespace {
// A removal's shift runs on the next frame and the map is rebuilt 0.1 s of game time later; a little
// more than that without a change means no rebuild is due.
constexpr float kRebuildDue = 0.1f + 3.0f / 60.0f;
// Pairs of one type whose line both searches must agree on, drawn at random after each map change.
constexpr int kPairsCompared = 16;

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

bool IsResultPage(const std::string& page) {
    return page == "LevelCompleted" || page == "LevelFailed" || page == "GameOverPage";
}

// Lists the cells in path order with nothing between them, such as (1,2)(1,4)(3,4), so two
// differing answers can be compared by eye in one message.
std::string PathText(const std::optional<GameController::Path>& path) {
    if (!path) return "none";
    std::string out;
    for (const CellData& c : *path) out += Cell(c.posX, c.posY);
    return out;
}
}  // namespace

void BoardChecker::Fail(std::string what) {
    // A broken board would otherwise repeat one message
    // frame after frame; the first few distinct ones are enough to replay.
    if (!violations_.empty() && violations_.back() == what) return;
    // The list is only appended to and stops at eight entries, so a reader may remember how many
    // it has seen and pick up new ones by index.
    if (violations_.size() < 8) violations_.push_back(std::move(what));
}

void BoardChecker::AfterFrame(const GameController& board, const GameMgr& play, const std::string& page,
                              float gameDelta) {
    CheckTiles(board);
    // lastTileCount_ starts at SIZE_MAX, so the first frame counts as a change and the map is not
    // judged before a full quiet spell.
    if (board.cellItems.size() != lastTileCount_) {
        lastTileCount_ = board.cellItems.size();
        quietFor_ = 0.0f;
    } else {
        quietFor_ += gameDelta;
    }
    // The quiet spell alone is not enough: a shift still pending could move tiles after the
    // comparison, so both conditions must hold.
    if (quietFor_ >= kRebuildDue && board.pendingShiftCount() == 0) CheckMap(board);
    CheckSearch(board);
    CheckLevel(play, page);
}

void BoardChecker::CheckTiles(const GameController& board) {
    std::set<std::pair<int, int>> taken;
    const CellItem* previous = nullptr;
    for (const auto& ref : board.cellItems) {
        const CellItem* tile = ref.get();
        if (!tile) {
            Fail("a destroyed tile is still in the tile list");
            continue;
        }
        // The outermost ring of the grid must stay free of tiles: with a width of 10, posX may be
        // 1 to 8.
        if (tile->posX < 1 || tile->posX > board.width - 2 || tile->posY < 1 || tile->posY > board.height - 2)
            Fail("a tile stands on " + Cell(tile->posX, tile->posY) + ", outside the inner cells of a " +
                 std::to_string(board.width) + "x" + std::to_string(board.height) + " grid");
        if (!taken.insert({tile->posX, tile->posY}).second) Fail("two tiles stand on " + Cell(tile->posX, tile->posY));
        // Rows run from the highest posY down, and posX rises within a row: (1,5) (4,5) (2,4) is
        // in order, (2,4) before (1,5) is not. Destroyed entries do not become previous, so the
        // tiles on both sides of one are still compared.
        if (previous && (previous->posY < tile->posY || (previous->posY == tile->posY && previous->posX >= tile->posX)))
            Fail("the tile list is out of reading order: " + Cell(previous->posX, previous->posY) + " before " +
                 Cell(tile->posX, tile->posY));
        previous = tile;
    }
    if (board.cellItems.size() % 2 != 0) Fail("an odd tile count: " + std::to_string(board.cellItems.size()));
}

void BoardChecker::CheckMap(const GameController& board) {
    // Sizes are checked before any cell is read, since a short map or column would be indexed past
    // its end.
    if (board.cellDatas.size() != static_cast<size_t>(board.width)) {
        Fail("the map has " + std::to_string(board.cellDatas.size()) + " columns for a width of " +
             std::to_string(board.width));
        return;
    }
    // What the map should hold going by the tiles alone, with -1 for an empty cell. Tiles off the
    // grid are left out below: they would index out of range, and CheckTiles reports them.
    std::vector<std::vector<int>> expected(static_cast<size_t>(board.width),
                                           std::vector<int>(static_cast<size_t>(board.height), -1));
    for (const auto& ref : board.cellItems)
        if (const CellItem* tile = ref.get())
            if (tile->posX >= 0 && tile->posX < board.width && tile->posY >= 0 && tile->posY < board.height)
                expected[static_cast<size_t>(tile->posX)][static_cast<size_t>(tile->posY)] = tile->cellType;
    for (int x = 0; x < board.width; ++x) {
        const auto& column = board.cellDatas[static_cast<size_t>(x)];
        if (column.size() != static_cast<size_t>(board.height)) {
            Fail("map column " + std::to_string(x) + " has the wrong height");
            return;
        }
        for (int y = 0; y < board.height; ++y) {
            const int want = expected[static_cast<size_t>(x)][static_cast<size_t>(y)];
            const int got = column[static_cast<size_t>(y)].cellType;
            if (want != got) {
                Fail("after the rebuild the map holds " + std::to_string(got) + " at " + Cell(x, y) +
                     " where the tiles say " + std::to_string(want));
                // One wrong cell is enough; a map that missed a whole rebuild would otherwise fill
                // the list by itself.
                return;
            }
        }
    }
}

// Depends on order and covers both the map and the tiles, as CheckSearch works from both. Adding 2
// turns an empty cell's -1 into 1; a tile of type 5 at (3,2) mixes in 3 * 4096 + 2 * 64 + 5 + 1 =
// 12422. Anything else the searches come to depend on must be mixed in too, or its changes go
// unchecked.
std::uint64_t BoardChecker::MapHash(const GameController& board) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint64_t>(board.width));
    for (const auto& column : board.cellDatas)
        for (const CellData& cell : column) mix(static_cast<std::uint64_t>(cell.cellType + 2));
    for (const auto& ref : board.cellItems)
        if (const CellItem* tile = ref.get())
            mix(static_cast<std::uint64_t>(tile->posX * 4096 + tile->posY * 64 + tile->cellType + 1));
    return h;
}

void BoardChecker::CheckSearch(const GameController& board) {
    if (board.cellDatas.empty()) return;
    const std::uint64_t hash = MapHash(board);
    if (hash == searchedMap_) return;
    searchedMap_ = hash;
    const bool fast = board.CheckAnswer();
    const bool plain = board.CheckAnswerPlain();
    if (fast != plain)
        Fail(std::string("the fast search says a pair is ") + (fast ? "left" : "not left") +
             " where the plain one says it is " + (plain ? "left" : "not left"));
    std::vector<std::pair<const CellItem*, const CellItem*>> pairs;
    const auto& tiles = board.cellItems;
    // j starts after i, so no pair is listed twice: four tiles of one type give 6 pairs.
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (tiles[i] && tiles[j] && tiles[i]->cellType == tiles[j]->cellType)
                pairs.emplace_back(tiles[i].get(), tiles[j].get());
    // Shuffled before the cut, so the pairs kept are a sample of the whole board and not just
    // those of the first tiles.
    std::shuffle(pairs.begin(), pairs.end(), rng_);
    if (pairs.size() > kPairsCompared) pairs.resize(kPairsCompared);
    for (const auto& [a, b] : pairs) {
        const auto fastPath = board.CheckPath(a, b);
        const auto plainPath = board.CheckPathPlain(a, b);
        // Whole paths are compared: two routes with the same ends but different corners disagree,
        // as do a route and none.
        if (fastPath != plainPath)
            Fail("the searches disagree on " + Cell(a->posX, a->posY) + "-" + Cell(b->posX, b->posY) + ": fast " +
                 PathText(fastPath) + ", plain " + PathText(plainPath));
    }
}

void BoardChecker::CheckLevel(const GameMgr& play, const std::string& page) {
    const bool inProgress = play.levelInProgress();
    // An end is the step from in progress to not. wasInProgress_ starts false, so the frames
    // before the level starts are not taken for one.
    if (wasInProgress_ && !inProgress) ++ends_;
    if (!wasInProgress_ && inProgress && ends_ > 0) Fail("an ended level came back to life without a new start");
    wasInProgress_ = inProgress;
    if (ends_ > 1) Fail("the level ended " + std::to_string(ends_) + " times");
    // Written as a negation so that a NaN countdown fails along with zero and less.
    if (inProgress && !(play.timeCurrent > 0.0f))
        Fail("the level runs on with " + std::to_string(play.timeCurrent) + " s left on its countdown");
    // Only a change of page counts, so a result page that stays up for many frames is one page.
    if (page != lastPage_) {
        if (IsResultPage(page)) {
            ++resultPages_;
            if (resultPages_ > 1) Fail("a second result page (" + page + ") for one level");
            if (page == "LevelCompleted") won_ = true;
        }
        lastPage_ = page;
    }
}

// won_ comes from the page shown and not from the board, so a win announced while tiles remain is
// caught here.
void BoardChecker::AtEnd(const GameController& board, const GameMgr& play) {
    if (play.levelInProgress()) Fail("the bot gave up on a level that never ended");
    if (won_ && !board.cellItems.empty()) Fail("a won level left " + std::to_string(board.cellItems.size()) + " tiles");
}

}  // namespace soak
