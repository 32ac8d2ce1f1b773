// The application and device facilities: version, identifier, data folder, addresses, sleep, network.
#pragma once

#include <functional>
#include <string>

#include "engine/backends.h"

namespace engine {

enum class RuntimePlatform : int { Android = 0, IPhonePlayer = 1, Desktop = 2 };

class Application {
public:
    static std::string version();
    static std::string identifier();
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);  // a phone-like desktop build, or a test
    static std::string persistentDataPath();
    // Opens an http or https address with the system's handler; anything else is refused with a warning.
    static bool OpenURL(const std::string& url);
    // True while the window has the focus and the application is not in the background.
    static bool isFocused();
    // Asks the program to end cleanly once the current frame is done (the window and headless loops stop).
    static void Quit();
    // Whether the program may end itself: a browser page cannot close its tab, so a web build offers no quit.
    static bool canQuit();
    static void SetCanQuit(bool value);
    // Hears the application lose (false) and regain (true) the focus, as a phone app hears a call come
    // in and end: inside a frame, at its input step. Remove with the id returned.
    static int AddFocusListener(std::function<void(bool hasFocus)> listener);
    static void RemoveFocusListener(int id);
};

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static void SetSleepTimeout(int seconds);
    static int sleepTimeout();
    // The player asked the device for less motion (a browser's prefers-reduced-motion): what only
    // decorates (a badge that breathes, a clock hand that turns) stands still; what carries the game
    // (pairs, slides, the time bar) moves as ever. Set by the platform, per world.
    static void SetReduceMotion(bool reduce);
    static bool reduceMotion();
};

class Handheld {
public:
    // A short buzz where the device can (a phone, a browser with the Vibration API); nothing elsewhere.
    static void Vibrate(int milliseconds);
};

class Network {
public:
    static NetworkReachability reachability();
};

class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string Text();
};

class ScreenCapture {
public:
    // The frame is written after it has been rendered, at the end of the current frame.
    static void CaptureScreenshot(const std::string& path);
};

}  // namespace engine
