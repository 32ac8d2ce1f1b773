// The soak's rules of a sound board, checked after every frame: tiles on distinct inner cells, the tile
// list in reading order, an even count, the map equal to the tiles once no rebuild is due, the fast
// connection search answering as the plain one, and a level that ends once and never outlives its
// countdown. Each broken rule is reported as one line of text.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class GameController;
class GameMgr;

namespace soak {

class BoardChecker {
public:
    explicit BoardChecker(unsigned seed) : rng_(seed) {}

    // Called after every frame with the scene's page and the game time that frame ran.
    void AfterFrame(const GameController& board, const GameMgr& play, const std::string& page, float gameDelta);
    // Called when the bot has finished with the board.
    void AtEnd(const GameController& board, const GameMgr& play);

    const std::vector<std::string>& violations() const { return violations_; }
    int levelEnds() const { return ends_; }
    bool won() const { return won_; }

private:
    void Fail(std::string what);
    void CheckTiles(const GameController& board);
    void CheckMap(const GameController& board);
    void CheckSearch(const GameController& board);
    void CheckLevel(const GameMgr& play, const std::string& page);
    static std::uint64_t MapHash(const GameController& board);

    std::mt19937 rng_;
    std::vector<std::string> violations_;
    std::size_t lastTileCount_ = SIZE_MAX;
    float quietFor_ = 0.0f;  // game time since the tile list last changed
    std::uint64_t searchedMap_ = 0;
    bool wasInProgress_ = false;
    std::string lastPage_;
    int ends_ = 0;
    int resultPages_ = 0;
    bool won_ = false;
};

}  // namespace soak
