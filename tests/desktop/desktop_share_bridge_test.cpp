// The desktop share bridge: a text share on the clipboard with a notice, a screenshot share kept in the
// data folder and shown by its path, and requests it refuses.
#include "platform/desktop/desktop_share_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/android_bridge.h"
#include "support/headless_world.h"
#include "support/temp_dir.h"

using engine::AndroidIntent;
using engine::AndroidUri;

namespace {

class DesktopShareTest : public ::testing::Test {
protected:
    // The callback captures this and writes to notices, so the fixture must stay where it was
    // built.
    DesktopShareTest() : bridge(dir.path().string(), [this](const std::string& text) { notices.push_back(text); }) {}

    // Builds a send request the way the game would and returns the chooser without starting it;
    // nothing is shared until the test passes it to StartActivity.
    engine::AndroidChooser Send(const std::string& type, std::vector<AndroidIntent::Extra> extras) {
        AndroidIntent intent;
        intent.setAction(AndroidIntent::ACTION_SEND);
        for (auto& extra : extras) intent.putExtra(extra.name, extra.value);
        intent.setType(type);
        return bridge.CreateChooser(intent, "Share");
    }
    // The content is no real picture; the tests depend only on the file being there.
    std::string Picture(const std::string& name) {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path) << "png";
        return path;
    }

    testing_support::HeadlessWorld w;
    testing_support::TempDir dir;
    std::vector<std::string> notices;
    // Declared last so that dir and notices exist before the bridge is built from them, and are
    // still there when it is destroyed.
    desktop::DesktopShareBridge bridge;
};

TEST_F(DesktopShareTest, ATextShareGoesOnTheClipboardWithANotice) {
    bridge.StartActivity(Send("text/plain", {{AndroidIntent::EXTRA_TEXT, std::string("my score is 10")}}));
    EXPECT_EQ(w.device().clipboard, "my score is 10");
    EXPECT_EQ(notices, std::vector<std::string>{"Copied to the clipboard: paste it to share"});
}

TEST_F(DesktopShareTest, AScreenshotShareKeepsThePictureAndShowsWhereItIs) {
    const std::string path = Picture("screenshot.png");
    // The path is absolute, so the address ends up with three slashes after "file:".
    bridge.StartActivity(Send("image/png", {{AndroidIntent::EXTRA_STREAM, AndroidUri{"file://" + path}},
                                            {AndroidIntent::EXTRA_TEXT, std::string("beat 70")}}));
    // Sharing must leave the file where it was, since the notice sends the player to it.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(w.device().clipboard, "beat 70");
    // The notice names the file under its folder's short name; the log keeps the whole path.
    const std::string folder = std::filesystem::path(path).parent_path().filename().string();
    EXPECT_EQ(notices, std::vector<std::string>{"Screenshot saved to " + folder +
                                                "/screenshot.png; its text is on the clipboard"});
    EXPECT_TRUE(w.log().Contains(engine::LogLevel::Info, "Screenshot saved to " + path));
    EXPECT_TRUE(w.device().openedUrls.empty());  // revealed by its path, never opened
}

TEST_F(DesktopShareTest, PicturesOutsideTheDataFolderOrMissingAreRefused) {
    testing_support::TempDir elsewhere("pawlinko-other");
    const std::string outside = (elsewhere.path() / "x.png").string();
    std::ofstream(outside) << "png";
    // Each address fails for its own reason: a real file elsewhere, the same file reached through
    // "..", a file that does not exist, the data folder itself, and an address that is not a file.
    // The second one begins with the data folder's path, so comparing prefixes without resolving
    // ".." would let it through.
    const std::vector<std::string> addresses = {
        "file://" + outside,
        "file://" + (dir.path() / ".." / elsewhere.path().filename() / "x.png").string(),
        "file://" + (dir.path() / "missing.png").string(),
        "file://" + dir.path().string(),
        "https://example.test/x.png",
    };
    for (const std::string& address : addresses) {
        // A text goes along with each picture so that the clipboard check after the loop can show
        // that a refused picture takes its text down with it.
        bridge.StartActivity(Send("image/png", {{AndroidIntent::EXTRA_STREAM, AndroidUri{address}},
                                                {AndroidIntent::EXTRA_TEXT, std::string("t")}}));
        // The log is not cleared between rounds; the address at the end of the message ties each
        // warning to its own case.
        EXPECT_TRUE(w.log().Contains(engine::LogLevel::Warning,
                                     "Refused to share a picture that is not a file of the data folder: " + address))
            << address;
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(w.device().clipboard, "");
}

TEST_F(DesktopShareTest, RequestsWithoutAnythingToSendAreRefused) {
    AndroidIntent view;
    // This request has a text to send but the wrong action, and the one after it has the right
    // action but no extras. Each must be refused with a warning, which makes the two counted
    // below.
    view.setAction("android.intent.action.VIEW");
    view.putExtra(AndroidIntent::EXTRA_TEXT, std::string("x"));
    bridge.StartActivity(bridge.CreateChooser(view, "Share"));
    bridge.StartActivity(Send("text/plain", {}));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(w.log().Count(engine::LogLevel::Warning), 2);
}

}  // namespace
