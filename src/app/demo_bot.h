// A bot that plays the game through the same taps a player makes: it presses Play, taps connectable
// pairs at a steady pace and takes the next level when one is won. The headless demo runs it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}
class CellItem;

class DemoBot : public engine::Component {
public:
    float secondsPerTap = 0.35f;

    int levelsWon() const { return levelsWon_; }
    int levelsLost() const { return levelsLost_; }
    int pairsTapped() const { return pairsTapped_; }

protected:
    void Update() override;

private:
    void TapButton(const std::string& objectName);
    void TapObject(engine::GameObject* object);
    void PlayTurn();
    void NotePage(const std::string& page);
    bool WatchAd();

    static constexpr float kAdWatchSeconds = 6.0f;  // past the close control's wait and a reward video's count

    float wait_ = 1.0f;
    float adWatched_ = 0.0f;
    engine::Ref<CellItem> pendingSecond_;
    std::string lastPage_;
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    int pairsTapped_ = 0;
};
