// The few calls of the Android platform the share sheet needs, written as values and one interface so a
// desktop (or a test) can serve them: an intent with its action, extras and type, a URI parsed from an
// address, a chooser over an intent, and starting that chooser from the current activity.
//
// A process has one bridge; the app installs it for the run, a test installs a recording one. With none
// installed there is no share sheet and StartActivity says so.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace engine {

// android.net.Uri
struct AndroidUri {
    std::string address;
    friend bool operator==(const AndroidUri&, const AndroidUri&) = default;
};

// android.content.Intent: its action, extras and type, which is what a share sets.
struct AndroidIntent {
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
    static constexpr const char* EXTRA_STREAM = "android.intent.extra.STREAM";

    using ExtraValue = std::variant<std::string, AndroidUri>;
    struct Extra {
        std::string name;
        ExtraValue value;
        friend bool operator==(const Extra&, const Extra&) = default;
    };

    std::string action;
    std::vector<Extra> extras;  // in the order they were first put; putting a name again replaces its value
    std::string type;

    void setAction(const std::string& value) { action = value; }
    void putExtra(const std::string& name, ExtraValue value);
    void setType(const std::string& value) { type = value; }
    const ExtraValue* FindExtra(const std::string& name) const;
    // The text extra of that name, or "" when there is none or it holds a URI.
    std::string TextExtra(const std::string& name) const;
};

// What Intent.createChooser makes: the intent to hand on, and the chooser's title.
struct AndroidChooser {
    AndroidIntent target;
    std::string title;
};

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // android.net.Uri.parse
    virtual AndroidUri ParseUri(const std::string& address) { return AndroidUri{address}; }
    // android.content.Intent.createChooser
    virtual AndroidChooser CreateChooser(const AndroidIntent& target, const std::string& title) {
        return AndroidChooser{target, title};
    }
    // startActivity on the current activity
    virtual void StartActivity(const AndroidChooser& chooser) = 0;
};

class Android {
public:
    // Returns the bridge installed before, so a test can put it back.
    static AndroidBridge* Install(AndroidBridge* bridge);
    static AndroidBridge* Bridge();  // none: no share sheet on this device
};

}  // namespace engine
