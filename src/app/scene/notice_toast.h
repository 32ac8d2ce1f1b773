// A short notice near the top of the screen ("Copied to the clipboard ..."), shown for a few seconds of
// real time above everything else; a new notice replaces the one showing.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/widgets/text.h"

class NoticeToast : public engine::Component {
public:
    static constexpr float ShowSeconds = 3.5f;

    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::Text> label;

    void Show(const std::string& text);

private:
    engine::Routine HideLater();
    engine::RoutineHandle hiding_;
};

namespace scene {

// Builds the notice on top of the canvas.
void BuildNoticeToast(engine::GameObject* canvas);
// Shows a notice in the loaded scene; logged only when the scene has none.
void ShowNotice(const std::string& text);

}  // namespace scene
