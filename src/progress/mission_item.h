// One tile of the mission page: shows its mission's lock and stars each time it is shown, and makes the
// mission current and opens the level page when pressed while open.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/text.h"
#include "progress/mission_state.h"

class MissionItem : public engine::Component {
public:
    int32_t MissionID = 0;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::Text> lockText;            // shown only while the mission is locked
    engine::Ref<engine::GameObject> lockObject;    // may be absent
    engine::Ref<engine::GameObject> animalObject;  // may be absent
    MissionState missionState = MissionState::IsLock;

    engine::Routine UpdateStateMission();
    void OnPressMissionItem();

protected:
    void OnEnable() override;
};
