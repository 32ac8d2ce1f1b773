// The level tile: its number, its look by the stored grade, and the start of its level.
#include "progress/level_item.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "play/game_mgr.h"
#include "progress/mission_manager.h"
#include "ui/refusal_wobble.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}
}  // namespace

void LevelItem::OnEnable() { UpdateState(); }

void LevelItem::SetData(const Level& value) {
    std::string number = std::to_string(value.ID + 1);
    if (number.size() < 2) number = "0" + number;
    if (levelText) levelText->text = number;
    level = value;
    UpdateState();
}

void LevelItem::UpdateState() {
    if (!level) return;
    levelState = MissionManager::Instance()->GetLevelState(level->ID, level->MissionID);
    SetActive(start3, false);
    SetActive(start2, false);
    SetActive(start1, false);
    if (levelText) {
        levelText->gameObject()->SetActive(true);
        levelText->color = passColor;
    }
    engine::SpriteRef background;
    engine::Color color = passColor;
    int stars = 0;
    switch (levelState) {
        case LevelState::IsLock:
            background = lockImage;
            color = lockColor;
            break;
        case LevelState::IsOpen:
            background = currentImage;
            color = currentColor;
            break;
        case LevelState::IsOneStar:
            background = passImage;
            stars = 1;
            break;
        case LevelState::IsTwoStar:
            background = passImage;
            stars = 2;
            break;
        case LevelState::IsThreeStar:
            background = passImage;
            stars = 3;
            break;
        default: break;  // an unknown stored value keeps the background it has
    }
    if (background && imageBG) imageBG->overrideSprite = background;
    if (levelText) levelText->color = color;
    SetActive(start1, stars >= 1);
    SetActive(start2, stars >= 2);
    SetActive(start3, stars >= 3);
}

void LevelItem::OnClick() {
    if (!level) return;
    // A locked level says no: a wobble and the refusal sound, so the tap is not lost on the player.
    if (levelState == LevelState::IsLock) {
        if (auto* wobble = GetComponent<RefusalWobble>()) wobble->Refuse();
        return;
    }
    MissionManager* progress = MissionManager::Instance();
    const int32_t previous = progress->LevelCurrentID;
    progress->LevelCurrentID = level->ID;
    // The play controller's clock runs as soon as it is told a level is in play, so it is told only once
    // the current ids name a level of the catalogue (it may have changed since the grid was built).
    const std::optional<Level> current = progress->GetCurrentLevelData();
    if (!current || current->MissionID != level->MissionID || current->ID != level->ID) {
        progress->LevelCurrentID = previous;
        engine::Log::Warning("Level " + std::to_string(level->ID + 1) + " of mission " +
                             std::to_string(level->MissionID + 1) + " is not in the catalogue");
        return;
    }
    GameMgr* play = GameMgr::Instance();
    play->isPlay = true;
    play->Reset();
    play->PlayGame();
}
