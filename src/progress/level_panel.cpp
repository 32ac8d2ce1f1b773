// The level grid: pages of tiles rebuilt from the progress store, and the scroll to the open level.
#include "progress/level_panel.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "progress/level_item.h"
#include "progress/mission_manager.h"

// Rebuilds the level grid from the progress store each time the panel is enabled. InitLevelGrid
// hides the picker, removes the old pages, fills new ones with tiles and shows the picker again. A
// tile whose level is open starts ScrollTo with its page's marker, and that routine waits briefly,
// so the scroll comes after the rebuild.
void LevelPanel::OnEnable() { InitLevelGrid(); }

void LevelPanel::InitLevelGrid() {
    // Checked before anything is hidden or destroyed, so a panel with a missing reference leaves
    // its grid as it was. The itemInPage test also protects the division that counts the pages.
    if (!picker || !picker->content || !pageLevel || !levelItem || itemInPage < 1) return;
    engine::GameObject* view = picker->gameObject();
    engine::GameObject* content = picker->content.get();
    view->SetActive(false);
    MissionManager* progress = MissionManager::Instance();
    currentMission = progress->MissionCurrentID;
    for (engine::ScrollPickerItem* marker : content->GetComponentsInChildren<engine::ScrollPickerItem>(true))
        engine::Destroy(marker->gameObject());
    picker->SetHorizontalNormalizedPosition(0.0f);

    static const std::vector<Level> kNone;
    const std::vector<Level>* found = progress->GetLevelFromCurrentMission();
    const std::vector<Level>& levels = found ? *found : kNone;
    const int n = static_cast<int>(levels.size());
    // An upper bound, since the loop stops early once done is set. With 12 to a page, 35 levels
    // give 35 / 12 + 1 = 3 pages; 84 levels give 8, but the last tile falls on the seventh and no
    // eighth page is made.
    const int pages = n / itemInPage + 1;
    // A mission without levels (a current mission the catalogue lacks) gets one empty page, no tiles.
    bool done = n == 0;
    for (int g = 0; g < pages; ++g) {
        engine::GameObject* page = engine::Instantiate(*pageLevel, content);
        page->transform.localScale = {1, 1, 1};
        page->transform.localPosition = {0, 0, 0};
        engine::Ref<engine::ScrollPickerItem> marker = page->GetComponent<engine::ScrollPickerItem>();
        for (int i = g * itemInPage; !done && i < (g + 1) * itemInPage; ++i) {
            engine::GameObject* tile = engine::Instantiate(*levelItem, page);
            if (LevelItem* item = tile->GetComponent<LevelItem>()) {
                item->SetData(levels[static_cast<size_t>(i)]);
                if (item->levelState == LevelState::IsOpen) StartRoutine(ScrollTo(marker));
            }
            tile->transform.localScale = {1, 1, 1};
            tile->transform.localPosition = {0, 0, 0};
            // Ends the tile loop before i can run past the list on a partly filled page, and then
            // ends the page loop.
            if (i >= n - 1) done = true;
        }
        if (done) break;
    }
    view->SetActive(true);
}

engine::Routine LevelPanel::ScrollTo(engine::Ref<engine::ScrollPickerItem> pickerItem) {
    co_await engine::Seconds(0.01);
    // Both handles are tested after the wait, because the picker or the page may have been
    // destroyed in the meantime, for example by another rebuild.
    if (picker && pickerItem) picker->ScrollToItem(pickerItem.get(), true);
}
