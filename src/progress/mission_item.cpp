// The mission tile: reading its state at the end of the frame it is shown in, and opening its levels.
#include "progress/mission_item.h"

#include "engine/game_object.h"
#include "progress/mission_manager.h"
#include "ui/page_names.h"
#include "ui/refusal_wobble.h"
#include "ui/ui_manager.h"

void MissionItem::OnEnable() { StartRoutine(UpdateStateMission()); }

engine::Routine MissionItem::UpdateStateMission() {
    co_await engine::EndOfFrame();
    MissionManager* progress = MissionManager::Instance();
    missionState = progress->GetMissionState(MissionID);
    if (lockObject) {
        const bool locked = missionState == MissionState::IsLock;
        lockObject->SetActive(locked);
        if (lockText) lockText->gameObject()->SetActive(locked);
    }
    if (animalObject) animalObject->SetActive(missionState == MissionState::IsOpen);
    if (starText) starText->text = progress->GetStarMission(MissionID);
}

void MissionItem::OnPressMissionItem() {
    // A locked mission says no: a wobble and the refusal sound, so the tap is not lost on the player.
    if (missionState == MissionState::IsLock) {
        if (auto* wobble = GetComponent<RefusalWobble>()) wobble->Refuse();
        return;
    }
    MissionManager* progress = MissionManager::Instance();
    // Missions 0 and 1 always read as open, even when the catalogue holds fewer: a tile of a mission the
    // catalogue lacks has no levels to show.
    if (!progress->GetLevelFromMissionByMissionID(MissionID)) return;
    progress->MissionCurrentID = MissionID;
    UIManager::Instance()->ShowPage(pages::kLevel);
}
