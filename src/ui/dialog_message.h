// The game's one modal box: a message with an OK control, or a question with a yes and a no control,
// each carrying the caller's continuation.
#pragma once

#include <functional>
#include <string>

#include "common/singleton_component.h"
#include "engine/object.h"
#include "engine/widgets/text.h"

class DialogMessage : public SingletonComponent<DialogMessage> {
public:
    static const char* TypeName() { return "DialogMessage"; }
    using Action = std::function<void()>;

    engine::Ref<engine::Text> tileText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::GameObject> dialogPanel;
    engine::Ref<engine::GameObject> okObj;
    engine::Ref<engine::GameObject> yesObj;
    engine::Ref<engine::GameObject> noObj;
    Action okAction;
    Action cancelAction;

    void OpenDialog(const std::string& title, const std::string& message, Action ok);
    void OpenDialog(const std::string& title, const std::string& message, const std::string& no,
                    const std::string& yes, Action ok, Action cancel);
    void OnPressOkButton();
    void OnPressCancelButton();
    void OnPressCloseButton();
};
