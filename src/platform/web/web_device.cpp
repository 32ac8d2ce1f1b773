// Addresses, wake lock, online flag, clipboard and vibration through the browser.
#include "platform/web/web_device.h"

#include <emscripten.h>

#include <cctype>

#include "engine/application.h"
#include "engine/log.h"

namespace web {
namespace {

EM_JS(int, open_tab, (const char* url), {
    // With noopener the browser hands back null even when the tab opened; only an exception is a refusal.
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(void, hold_wake_lock, (int hold), {
    var state = Module.pawlinkoWakeLock = Module.pawlinkoWakeLock || {sentinel: null, wanted: false};
    state.wanted = !!hold;
    if (!hold) {
        if (state.sentinel) state.sentinel.release().catch(function() {});
        state.sentinel = null;
        return;
    }
    if (!navigator.wakeLock || state.sentinel) return;
    navigator.wakeLock.request("screen").then(function(s) {
        state.sentinel = s;
        s.addEventListener("release", function() { state.sentinel = null; });
    }).catch(function() {});
});
EM_JS(int, browser_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, write_clipboard, (const char* text), {
    var t = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(t).catch(function() {});
});

// Browsers without the API (or that refuse it before the first touch) simply do not buzz.
EM_JS(void, vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

bool WebDevice::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool WebDevice::OpenURL(const std::string& url) {
    // The engine only hands us web addresses; checked again because this call reaches the browser.
    if (!IsWebAddress(url)) return false;
    return open_tab(url.c_str()) != 0;
}

void WebDevice::SetSleepTimeout(int seconds) { hold_wake_lock(seconds == engine::Screen::NeverSleep ? 1 : 0); }

engine::NetworkReachability WebDevice::Reachability() {
    // A browser cannot tell a phone's carrier network from Wi-Fi; online counts as the local network.
    return browser_online() ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                            : engine::NetworkReachability::NotReachable;
}

void WebDevice::Vibrate(int milliseconds) { vibrate(milliseconds); }

void WebDevice::SetClipboardText(const std::string& text) {
    clipboard_ = text;
    write_clipboard(text.c_str());
}

}  // namespace web
