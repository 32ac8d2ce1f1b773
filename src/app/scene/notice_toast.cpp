// The notice: shown, replaced, and hidden again after a few seconds of real time.
#include "app/scene/notice_toast.h"

#include "app/scene/ui_kit.h"
#include "app/scene/unsaved_progress_notice.h"
#include "engine/world.h"

// The previous timer has to be stopped before a new one starts, or it would hide the new text
// early: with notices at 0 and 2 seconds, the first timer would fire at 3.5, while the second
// notice is due to stay until 5.5.
void NoticeToast::Show(const std::string& text) {
    if (!box || !label) return;
    label->text = text;
    box->SetActive(true);
    if (hiding_) StopRoutine(hiding_);
    hiding_ = StartRoutine(HideLater());
}

engine::Routine NoticeToast::HideLater() {
    co_await engine::RealSeconds(ShowSeconds);
    if (box) box->SetActive(false);
}

namespace scene {

void BuildNoticeToast(engine::GameObject* canvas) {
    engine::GameObject* node = MakeNode("Notice", canvas, {0, 790}, {1000, 220});
    Anchored(node, engine::Anchor::Top);
    auto* toast = node->AddComponent<NoticeToast>();
    node->AddComponent<UnsavedProgressNotice>();  // tells through this toast when progress cannot be kept
    engine::Image* back = MakePanel("NoticeBox", node, {0, 0}, {1000, 220}, palette::kInk);
    back->raycastTarget = false;  // a notice never swallows a tap
    engine::Text* label = MakeLabel("NoticeText", back->gameObject(), {0, 0}, {940, 190}, "", 40, palette::kWhite);
    toast->box = back->gameObject();
    toast->label = label;
    back->gameObject()->SetActive(false);
}

void ShowNotice(const std::string& text) {
    if (!engine::World::HasCurrent()) return;
    if (auto* toast = engine::World::Current().scene().FindFirstActive<NoticeToast>()) toast->Show(text);
}

}  // namespace scene
