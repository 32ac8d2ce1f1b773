// Watching for a write the store could not keep, and showing the notice on the toast beside it once.
#include "app/scene/unsaved_progress_notice.h"

#include "app/scene/notice_toast.h"
#include "engine/game_object.h"
#include "engine/prefs.h"

void UnsavedProgressNotice::Update() {
    if (engine::Prefs::UnkeptWrites() == 0) return;
    if (auto* toast = gameObject()->GetComponent<NoticeToast>()) toast->Show(kText);
    SetEnabled(false);  // once a run: the scene lives as long as the run
}
