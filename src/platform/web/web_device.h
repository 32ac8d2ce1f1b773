// The device in a browser: addresses open in a new tab (http and https only, without giving the new page
// a handle on this one), "never sleep" asks the browser for a screen wake lock, reachability is the
// browser's online flag, and the clipboard is the system's through the asynchronous clipboard API (with
// the text kept here too, since a page cannot read the system clipboard back without asking). A buzz goes
// through the Vibration API where the browser has it.
// Preferences live in local storage, so the data folder is the page's in-memory file system.
#pragma once

#include <string>

#include "engine/backends.h"

namespace web {

class WebDevice : public engine::Device {
public:
    std::string PersistentDataPath() override { return "/persistent"; }
    bool OpenURL(const std::string& url) override;
    void SetSleepTimeout(int seconds) override;
    engine::NetworkReachability Reachability() override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override { return clipboard_; }
    void Vibrate(int milliseconds) override;

    static bool IsWebAddress(const std::string& url);

private:
    std::string clipboard_;
};

}  // namespace web
