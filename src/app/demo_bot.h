// A bot that plays the whole game through the same taps a player makes: from the start page through the
// mission and level pages to a level, tapping connectable pairs at a steady pace, answering dialogs
// (offers alternately yes and no, messages OK), watching house ads to their end before closing them,
// and taking the next level from the result card. It tells how each level went, one line a level, and
// can save a screenshot of every page it reaches. It never waits silently: when nothing has happened
// for stuckSeconds it logs the page it is on and what it sees there, and presses back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}
class CellItem;

class DemoBot : public engine::Component {
public:
    float secondsPerTap = 0.35f;
    float stuckSeconds = 20.0f;
    // A folder for the page screenshots ("007-LevelPage.png", ...); empty: none are taken.
    std::string shotsFolder;
    int maxShots = 200;
    // Hears each level's line; by default it goes to the standard output and the log.
    std::function<void(const std::string&)> report;

    int levelsWon() const { return levelsWon_; }
    int levelsLost() const { return levelsLost_; }
    int pairsTapped() const { return pairsTapped_; }
    int dialogsAnswered() const { return dialogsAnswered_; }
    int adsClosed() const { return adsClosed_; }
    const std::vector<std::string>& shots() const { return shots_; }
    const std::vector<std::string>& levelLines() const { return levelLines_; }

    // "Level 3 of Puppy Park (slides left)".
    static std::string LevelName(int missionId, int levelId);

protected:
    void Awake() override;
    void Update() override;

private:
    void TapButton(const std::string& objectName);
    void TapObject(engine::GameObject* object);
    void PlayTurn();
    void NotePage(const std::string& page);
    void ReportLevel(bool won);
    bool WatchAd();
    bool AnswerDialog();
    void GoOn(const std::string& page);
    void PickMission();
    void PickLevel();
    void ShootWhenDue(const std::string& what);
    void WatchForProgress(const std::string& page);
    std::string WhatItSees(const std::string& page) const;

    static constexpr float kAdWatchSeconds = 6.0f;  // past the close control's wait and a reward video's count
    static constexpr float kShotDelay = 0.7f;       // a page's show clip is over by then

    float wait_ = 1.0f;
    float adWatched_ = 0.0f;
    float dialogWait_ = 0.0f;
    engine::Ref<CellItem> pendingSecond_;
    std::string lastPage_;
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    int pairsTapped_ = 0;
    int dialogsAnswered_ = 0;
    int adsClosed_ = 0;
    bool routeShown_ = false;  // the first level is reached through the mission and level pages

    std::string shotSubject_;  // what the next screenshot shows, once shotDue_ has run out
    float shotDue_ = -1.0f;
    std::vector<std::string> shots_;
    std::vector<std::string> levelLines_;

    std::string progressMark_;
    float idle_ = 0.0f;
};
