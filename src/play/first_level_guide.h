// The guide of a new player's first level: it lights one pair, draws the line that joins it and says the
// rule in a sentence, and holds the countdown until that pair is gone or the player skips (the Skip
// control, or the back key). The pair shown is joined with two turns over the border above the board; a
// full board with no such pair has one dealt at the ends of its top row. It comes once: the store keeps GuideSeen = 1 from the moment it is shown, and a store
// from before the guide counts as new only while level 1 has never been won.
#pragma once

#include <optional>
#include <vector>

#include "board/cell_data.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/widgets/polyline.h"
#include "ui/event_payload.h"

class CellItem;
class GameController;

class FirstLevelGuide : public engine::Component {
public:
    static constexpr const char* kSeenKey = "GuideSeen";
    static constexpr const char* kHeading = "Tap the two lit animals";
    static constexpr const char* kRule = "A line with at most two turns over empty cells joins a pair, and the border counts.";

    engine::Ref<engine::GameObject> card;          // the sentence and the Skip control
    engine::Ref<engine::Polyline> line;            // over the whole game page, the bar too
    engine::Ref<engine::GameObject> pauseControl;  // away while the guide is up: the back key skips instead

    // The pair to show: its two tiles and the line through its bends, tile centre to tile centre.
    struct ShownPair {
        engine::Ref<CellItem> first;
        engine::Ref<CellItem> second;
        std::vector<CellData> line;
        int turns = 0;
        bool overBorder = false;
        bool overTop = false;  // over the border above the board, which no control covers
    };
    // Over the border above the board first, then over another border, then two turns, then any pair
    // that joins; none on a dead board.
    static std::optional<ShownPair> ChoosePair(const GameController& board);
    // Gives the two ends of the top row one type (trading with a third tile), so a pair joins over the
    // border with two turns; false when the board has no such ends.
    static bool MakeBorderPair(GameController& board);
    // Whether the player has yet to see the guide, as the store tells it.
    static bool IsNewPlayer();

    bool showing() const { return shown_.has_value(); }
    const std::optional<ShownPair>& shown() const { return shown_; }
    // The Skip control and the back key: the level goes on as usual.
    void Skip();

    void OnLevelStarted(engine::Component* sender, const EventPayload& payload);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(ShownPair pair);
    void Finish(bool releaseClock);
    void DrawLine();
    bool PairStillShown() const;

    std::optional<ShownPair> shown_;
};
