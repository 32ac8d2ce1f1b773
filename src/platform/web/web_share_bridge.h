// The share sheet in a browser, behind the Android bridge: a text share opens the browser's share sheet
// where there is one, else puts the text on the clipboard and says so; a picture share hands the PNG to
// the share sheet when the browser can share files, else keeps it and puts its text on the clipboard.
// Only files inside the data folder are ever shared.
#pragma once

#include <functional>
#include <string>

#include "engine/android_bridge.h"

namespace web {

class WebShareBridge : public engine::AndroidBridge {
public:
    using Notice = std::function<void(const std::string&)>;
    // notice shows a short text to the player; without one the text is only logged.
    WebShareBridge(std::string dataFolder, Notice notice);
    void StartActivity(const engine::AndroidChooser& chooser) override;

private:
    void Tell(const std::string& text);
    bool InDataFolder(const std::string& path) const;

    std::string dataFolder_;
    Notice notice_;
};

}  // namespace web
