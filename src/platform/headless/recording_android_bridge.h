// An Android bridge that starts nothing and records what would have been sent: every parsed URI and
// every chooser started, with its intent whole.
#pragma once

#include <string>
#include <vector>

#include "engine/android_bridge.h"

namespace headless {

class RecordingAndroidBridge : public engine::AndroidBridge {
public:
    engine::AndroidUri ParseUri(const std::string& address) override {
        parsedUris.push_back(address);
        return engine::AndroidBridge::ParseUri(address);
    }
    void StartActivity(const engine::AndroidChooser& chooser) override { started.push_back(chooser); }

    std::vector<std::string> parsedUris;
    std::vector<engine::AndroidChooser> started;
};

}  // namespace headless
