// The application and device facades: identity from the build, and calls handed to the world's device.
#include "engine/application.h"

#include "engine/log.h"
#include "engine/world.h"

#ifndef PAWLINKO_VERSION
// Answers static calls about the application, screen and device. Calls that need a world or its
// device look up World::Current() each time, so they follow whichever world is current. The
// platform and the sleep timeout are kept in this file instead, and so outlast a change of world.
#define PAWLINKO_VERSION "0.0.0"
#endif

namespace engine {
namespace {
// Process-wide: the platform the app runs as (set once by the front end; tests set it to try a phone's
// rules, and the headless world fixture puts back Desktop) and the sleep timeout asked of the device.
RuntimePlatform g_platform = RuntimePlatform::Desktop;
bool g_canQuit = true;
// The last timeout asked for through SetSleepTimeout; the getter reads this copy and does not ask
// the device.
int g_sleepTimeout = Screen::SystemSetting;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

std::string Application::version() { return PAWLINKO_VERSION; }
std::string Application::identifier() { return "io.vexmoor.pawlinko"; }
RuntimePlatform Application::platform() { return g_platform; }
void Application::SetPlatform(RuntimePlatform platform) { g_platform = platform; }
bool Application::canQuit() { return g_canQuit; }
void Application::SetCanQuit(bool value) { g_canQuit = value; }
std::string Application::persistentDataPath() { return World::Current().device().PersistentDataPath(); }
bool Application::isFocused() { return World::Current().focused() && !World::Current().inBackground(); }
int Application::AddFocusListener(std::function<void(bool)> listener) {
    return World::Current().AddFocusListener(std::move(listener));
}
void Application::RemoveFocusListener(int id) { World::Current().RemoveFocusListener(id); }
void Application::Quit() {
    Log::Info("Quit requested");
    World::Current().RequestQuit();
}

bool Application::OpenURL(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://")) {
        Log::Warning("Refused to open an address that is not http or https: " + url);
        return false;
    }
    // The address goes on as it was given, not in lower case, because paths and queries can depend
    // on case.
    return World::Current().device().OpenURL(url);
}

void Screen::SetSleepTimeout(int seconds) {
    g_sleepTimeout = seconds;
    World::Current().device().SetSleepTimeout(seconds);
}
int Screen::sleepTimeout() { return g_sleepTimeout; }

void Handheld::Vibrate(int milliseconds) { World::Current().device().Vibrate(milliseconds); }

void Screen::SetReduceMotion(bool reduce) { World::Current().reduceMotion = reduce; }

// Tests for a current world first, so code that draws or animates may ask before one exists and
// gets false.
bool Screen::reduceMotion() { return World::HasCurrent() && World::Current().reduceMotion; }

NetworkReachability Network::reachability() { return World::Current().device().Reachability(); }

void Clipboard::SetText(const std::string& text) { World::Current().device().SetClipboardText(text); }
std::string Clipboard::Text() { return World::Current().device().ClipboardText(); }

void ScreenCapture::CaptureScreenshot(const std::string& path) { World::Current().RequestCapture(path); }

}  // namespace engine
