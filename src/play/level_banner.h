// What the player is told about the level in play: which mission it belongs to, its number there and how
// its tiles slide. A banner over the board says it as the level starts and goes at the player's first
// tap (which still reaches the tile under it), or after a while; the bar keeps the mission's name and the
// slide in sight for the whole level. Driven by the level number the play controller posts at every
// start, it reads the level record from the play controller.
#pragma once

#include <array>
#include <string>

#include "common/move_mode.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/event_payload.h"

class LevelBanner : public engine::Component {
public:
    engine::Ref<engine::GameObject> banner;                  // over the board at a level's start
    engine::Ref<engine::Text> bannerTitle;                   // "Puppy Park · Level 3"
    engine::Ref<engine::Text> bannerText;                    // "Tiles slide left"
    std::array<engine::Ref<engine::Image>, 2> bannerArrows;  // the slide drawn as one or two arrows, or a pin
    engine::Ref<engine::Text> missionText;                   // on the bar: the mission's name
    engine::Ref<engine::Text> slideText;                     // on the bar: the slide in a word
    engine::Ref<engine::Image> slideIcon;                    // on the bar: the slide as an arrow
    float slideTextBeside = 0.0f;                            // the word's x beside the arrow; alone it is centred
    float bannerSeconds = 2.5f;                              // game time the banner stays, unless a tap comes first

    static constexpr float kFadeSeconds = 0.3f;

    // The banner's sentence for a move mode, e.g. "Tiles slide towards the middle".
    static std::string Describe(MoveMode mode);
    // The bar's word for a move mode, e.g. "Left", "To middle".
    static std::string ShortName(MoveMode mode);
    // The pictures of a move mode, left to right: one or two arrows, or a pin for a still board.
    static std::array<std::string, 2> ArrowSprites(MoveMode mode);
    // The catalogue's name of a mission, or "Mission" and its number when it has none.
    static std::string MissionName(int missionId);

    // Shows what the current level of the play controller is, with the banner from its start.
    void ShowLevel();
    bool bannerShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    unsigned long long shownFrame_ = 0;
    void OnUpdateLevel(engine::Component* sender, const EventPayload& payload);
    void OnUpdateScoreTotal(engine::Component* sender, const EventPayload& payload);
    engine::Routine HideAfter(float seconds);
    void StartHiding(float afterSeconds);

    engine::RoutineHandle hiding_;
    bool fading_ = false;
};
