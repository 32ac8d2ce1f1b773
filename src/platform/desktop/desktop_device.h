// The device on a desktop: the data folder under XDG_DATA_HOME, reachability from the routing table,
// addresses opened with xdg-open (the address is passed as one argument, never through a shell).
#pragma once

#include <string>

#include "engine/backends.h"

namespace desktop {

struct DesktopOptions {
    std::string dataDir;   // empty: the default folder (see DefaultDataPath)
    bool offline = false;  // report the network unreachable
};

class DesktopDevice : public engine::Device {
public:
    explicit DesktopDevice(DesktopOptions options);

    std::string PersistentDataPath() override { return dataPath_; }
    bool OpenURL(const std::string& url) override;
    void SetSleepTimeout(int seconds) override { sleepTimeout_ = seconds; }
    engine::NetworkReachability Reachability() override;
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    std::string ClipboardText() override { return clipboard_; }

    // $XDG_DATA_HOME/pawlinko, else ~/.local/share/pawlinko, where only absolute values of the variables
    // count and a missing HOME means the user's home folder in the system's user list. Empty when none
    // of these names a folder; the device then has no data folder and NoDataPathReason() says why.
    static std::string DefaultDataPath();
    static std::string NoDataPathReason();
    // True when the routing table has a default route (what "the network is up" means here).
    static bool HasDefaultRoute(const std::string& routeTable = "/proc/net/route");

private:
    std::string dataPath_;
    bool offline_;
    int sleepTimeout_ = -2;
    std::string clipboard_;
};

}  // namespace desktop
