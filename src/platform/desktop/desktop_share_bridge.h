// The share sheet on a desktop, behind the Android bridge: a text share puts the text on the clipboard;
// an image share keeps the picture where it was captured, in the data folder, and says where it is (its
// text, if any, goes on the clipboard). Either way a short notice tells the player what happened.
// Only files inside the data folder are ever shared; nothing is opened or run.
#pragma once

#include <functional>
#include <string>

#include "engine/android_bridge.h"

namespace desktop {

class DesktopShareBridge : public engine::AndroidBridge {
public:
    using Notice = std::function<void(const std::string&)>;

    // notice shows a short text to the player; without one the text is only logged.
    DesktopShareBridge(std::string dataFolder, Notice notice);

    void StartActivity(const engine::AndroidChooser& chooser) override;

private:
    // Shows the notice, and logs it unless the caller logged a fuller text of its own.
    void Tell(const std::string& text, bool logged = true);
    bool InDataFolder(const std::string& path) const;

    std::string dataFolder_;
    Notice notice_;
};

}  // namespace desktop
