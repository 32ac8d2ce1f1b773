// The device as a headless run sees it: a data folder it is given, addresses and buzzes that are recorded
// rather than carried out, a clipboard in memory, and a reachability the test chooses.
#pragma once

#include <string>
#include <vector>

#include "engine/backends.h"

namespace headless {

class HeadlessDevice : public engine::Device {
public:
    explicit HeadlessDevice(std::string dataPath = ".") : dataPath_(std::move(dataPath)) {}

    std::string PersistentDataPath() override { return dataPath_; }
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    void SetSleepTimeout(int seconds) override { sleepTimeout = seconds; }
    engine::NetworkReachability Reachability() override { return reachability; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    std::string ClipboardText() override { return clipboard; }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }

    std::vector<std::string> openedUrls;
    int sleepTimeout = -2;
    engine::NetworkReachability reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string clipboard;
    std::vector<int> vibrations;  // each buzz asked for, in milliseconds

private:
    std::string dataPath_;
};

}  // namespace headless
