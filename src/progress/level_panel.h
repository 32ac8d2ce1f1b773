// The level page's grid: every time the page is shown it rebuilds the current mission's level tiles,
// 12 to a page of the scroll picker, and scrolls to the page of the level that is open to play.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/routine.h"
#include "engine/widgets/scroll_picker.h"

class LevelPanel : public engine::Component {
public:
    engine::Ref<engine::ScrollPicker> picker;
    std::shared_ptr<engine::Prefab> pageLevel;  // one page; its root carries the picker's item marker
    std::shared_ptr<engine::Prefab> levelItem;  // one tile; its root carries a LevelItem
    int32_t itemInPage = 12;
    int32_t currentMission = 0;

    void InitLevelGrid();
    engine::Routine ScrollTo(engine::Ref<engine::ScrollPickerItem> pickerItem);

protected:
    void OnEnable() override;
};
