// Sharing the high score: the exact texts, the intents the share sheet would receive, and the screenshot
// share's capture, its wait for the file and the bound on that wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/android_bridge.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/remote_config.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/headless/fake_remote_config.h"
#include "platform/headless/headless_device.h"
#include "platform/headless/recording_android_bridge.h"
#include "progress/game_data_mgr.h"
#include "services/game_remote_settings.h"
#include "services/native_share_mgr.h"
#include "support/headless_world.h"
#include "support/temp_dir.h"

using engine::AndroidIntent;
using engine::AndroidUri;

namespace {

// The link expected in the shared text as long as the remote has delivered no other.
const std::string kStorePage = "https://play.google.com/store/apps/details?id=io.vexmoor.pawlinko";

// Writes a small file for each capture asked of it, as a renderer does at the end of the frame.
class CapturingRenderer : public engine::Renderer {
public:
    void Render(const engine::Scene&) override {}
    // The request is recorded even when writing is switched off, so a test can tell a capture that
    // failed from one that was never asked for.
    bool Capture(const std::string& path) override {
        captures.push_back(path);
        if (!writes) return false;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the capture reports success.
        std::ofstream(path) << "new picture";
        return true;
    }
    bool writes = true;
    std::vector<std::string> captures;
};

// A file that cannot be opened yields an empty string, which then fails the comparison with the
// expected text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A world whose data folder is a fresh folder, with a recording share bridge and a fake remote.
class ShareTest : public ::testing::Test {
protected:
    static constexpr double kStep = testing_support::HeadlessWorld::kStep;

    // The fake bridge and remote are installed before the components are created, so the settings
    // reader subscribes to the fake. The reader sits beside the share component because the shared
    // link comes from its stored value.
    ShareTest()
        : device(dir.path().string()),
          world(std::make_unique<testing_support::HeadlessWorld>(
              engine::WorldBackends{&renderer, nullptr, &device, &prefs})),
          previousBridge(engine::Android::Install(&bridge)),
          previousRemote(engine::RemoteConfig::Install(&remote)) {
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<GameRemoteSettings>();
        share = services->AddComponent<NativeShareMgr>();
        share->subject = "Share Pawlinko";
        // Lets both components start before a test delivers values or shares.
        Step(1);
    }
    // The world goes first, while the renderer, device and prefs it points to still exist and the
    // fakes are still installed. Only then are the earlier services put back.
    ~ShareTest() override {
        world.reset();
        engine::Android::Install(previousBridge);
        engine::RemoteConfig::Install(previousRemote);
    }

    void Step(int frames) { world->Step(frames); }
    std::string ScreenshotPath() const { return (dir.path() / "screenshot.png").string(); }
    // Returns an empty string both when the extra is missing and when it holds something other
    // than text, such as a file address.
    static std::string Text(const engine::AndroidChooser& chooser) {
        const auto* text = chooser.target.FindExtra(AndroidIntent::EXTRA_TEXT);
        return text && std::holds_alternative<std::string>(*text) ? std::get<std::string>(*text) : "";
    }

    // Members are built in the order of declaration and destroyed in reverse. The folder comes
    // first because the device takes its path, and the backends stand before the world that holds
    // their addresses.
    testing_support::TempDir dir;
    headless::HeadlessDevice device;
    CapturingRenderer renderer;
    engine::MemoryPrefs prefs;
    headless::RecordingAndroidBridge bridge;
    headless::FakeRemoteConfig remote;
    std::unique_ptr<testing_support::HeadlessWorld> world;
    engine::AndroidBridge* previousBridge;
    engine::RemoteConfigService* previousRemote;
    // Owned by the world's object, so it is valid only until the world is reset.
    NativeShareMgr* share = nullptr;
};

TEST_F(ShareTest, TheTextShareSendsTheScoreAndTheDefaultStoreLinkAsPlainText) {
    share->ShareLink();
    const std::string text =
        "#Pawlinko# Hi all,I just complete Pawlinko game and my highest score is 0, Let's try to pass over come my "
        "score.";
    EXPECT_EQ(share->textShare, text + " Google Play : " + kStorePage);
    ASSERT_EQ(bridge.started.size(), 1u);
    const engine::AndroidChooser& chooser = bridge.started[0];
    EXPECT_EQ(chooser.title, "Share Pawlinko");
    EXPECT_EQ(chooser.target.action, "android.intent.action.SEND");
    EXPECT_EQ(chooser.target.type, "text/plain");
    const std::vector<AndroidIntent::Extra> extras = {
        {"android.intent.extra.TEXT", text + " Google Play : " + kStorePage}};
    // Comparing the whole list also proves that nothing else is attached, such as a picture.
    EXPECT_EQ(chooser.target.extras, extras);
    EXPECT_TRUE(bridge.parsedUris.empty());
}

TEST_F(ShareTest, TheTextShareCarriesTheStoredHighScoreAndTheRemoteShareLink) {
    GameDataMgr::SetHighScore(12030);
    // No frame runs between this delivery and the share, so the link must be stored during the
    // delivery itself.
    remote.Deliver({{"AndroidLinkShare", std::string("https://share.test/pawlinko")}});
    share->ShareLink();
    ASSERT_EQ(bridge.started.size(), 1u);
    EXPECT_EQ(Text(bridge.started[0]),
              "#Pawlinko# Hi all,I just complete Pawlinko game and my highest score is 12030, Let's try to pass "
              "over come my score. Google Play : https://share.test/pawlinko");
}

TEST_F(ShareTest, TheScreenshotShareReplacesALeftoverFileAndSendsTheNewPicture) {
    // The share waits for a file of this name to appear, so a leftover would end the wait too
    // early and the old picture would be sent. The different contents show which one is there.
    std::ofstream(ScreenshotPath()) << "old picture";
    GameDataMgr::SetHighScore(70);
    share->ShareScreenShot();
    EXPECT_FALSE(std::filesystem::exists(ScreenshotPath()));  // removed before the capture
    EXPECT_TRUE(share->screenshotPending());
    Step(1);  // the capture is written at the end of this frame
    ASSERT_EQ(renderer.captures, std::vector<std::string>{ScreenshotPath()});
    // The picture exists by now, but it is sent only in a later frame, for which the next four
    // steps leave room.
    EXPECT_TRUE(bridge.started.empty());
    Step(4);
    ASSERT_EQ(bridge.started.size(), 1u);
    EXPECT_EQ(ReadFile(ScreenshotPath()), "new picture");

    const std::string text =
        "#Pawlinko# Hi all,I just complete Pawlinko game and my highest score is 70, Try to pass over come my "
        "score and my number.";
    EXPECT_EQ(share->textShare, text);
    const engine::AndroidChooser& chooser = bridge.started[0];
    EXPECT_EQ(chooser.title, "Share Pawlinko");
    EXPECT_EQ(chooser.target.action, "android.intent.action.SEND");
    EXPECT_EQ(chooser.target.type, "image/png");
    // The path is absolute and starts with a slash, so the address has three slashes in a row.
    EXPECT_EQ(bridge.parsedUris, std::vector<std::string>{"file://" + ScreenshotPath()});
    // The order counts in this comparison: the picture is put in before the text.
    const std::vector<AndroidIntent::Extra> extras = {
        {"android.intent.extra.STREAM", AndroidUri{"file://" + ScreenshotPath()}},
        {"android.intent.extra.TEXT", text}};
    EXPECT_EQ(chooser.target.extras, extras);
    EXPECT_FALSE(share->screenshotPending());
}

// Only an earlier screenshot is replaced: whatever else stands under its name is left as it is, and
// nothing is captured or shared.
TEST_F(ShareTest, AScreenshotNameThatIsNotARegularFileIsRefused) {
    namespace fs = std::filesystem;
    // The last field is the kind of entry that must still be there after the refused share.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type left;
    };
    // The link points to a file that does not exist. A check that follows links would find nothing
    // there, and a capture could then write through it.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
        {"link", [this](const fs::path& p) { fs::create_symlink(dir.path() / "elsewhere.png", p); },
         fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(ScreenshotPath());
        // Cleared for each case, so that a warning left by the one before cannot satisfy the
        // check.
        world->log().Clear();
        share->ShareScreenShot();
        Step(5);
        EXPECT_FALSE(share->screenshotPending());
        EXPECT_TRUE(renderer.captures.empty());
        EXPECT_TRUE(bridge.started.empty());
        EXPECT_TRUE(
            world->log().Contains(engine::LogLevel::Warning, "The screenshot " + ScreenshotPath() +
                                                                 " is not a regular file, so it is not replaced; "
                                                                 "nothing is shared"));
        // Looks at the entry itself; following the link would report its missing target instead.
        EXPECT_EQ(fs::symlink_status(ScreenshotPath()).type(), c.left);
        // Frees the name for the next case, which creates its own entry there.
        fs::remove(ScreenshotPath());
    }
    // Proves that nothing was written through the link.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere.png"));
}

TEST_F(ShareTest, AScreenshotThatIsNeverWrittenEndsTheWaitWithAWarning) {
    renderer.writes = false;
    share->ShareScreenShot();
    // Converts the limit from seconds to frames and stops five short, so the share must still be
    // waiting. The ten frames after it go about five past the limit.
    Step(static_cast<int>(NativeShareMgr::ScreenshotWaitLimit / kStep) - 5);
    EXPECT_TRUE(share->screenshotPending());
    Step(10);
    EXPECT_FALSE(share->screenshotPending());
    EXPECT_TRUE(bridge.started.empty());
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Warning,
                                      "The screenshot " + ScreenshotPath() + " was not written; nothing is shared"));
    // The share works again afterwards.
    renderer.writes = true;
    // The timeout must clear the pending state, or this press would be ignored like a repeated
    // one.
    share->ShareScreenShot();
    Step(5);
    EXPECT_EQ(bridge.started.size(), 1u);
}

TEST_F(ShareTest, AStoppedGameClockDoesNotHoldTheScreenshotShare) {
    // At scale 0 the game time stands still, so the wait has to advance without it. The scale is
    // global and is set back at the end.
    engine::Time::SetTimeScale(0.0f);
    share->ShareScreenShot();
    Step(5);
    EXPECT_EQ(bridge.started.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
}

// One repeat comes before the capture is made and one after it, while the share is still pending.
// Neither may start another capture or another share.
TEST_F(ShareTest, ASecondPressWhileTheCaptureIsAwaitedSharesOnce) {
    share->ShareScreenShot();
    share->ShareScreenShot();
    Step(1);
    share->ShareScreenShot();
    Step(10);
    EXPECT_EQ(renderer.captures.size(), 1u);
    EXPECT_EQ(bridge.started.size(), 1u);
}

TEST_F(ShareTest, WithoutAShareSheetNothingIsSentAndThePlayerIsTold) {
    // The destructor installs the earlier bridge again, so the removal does not reach other tests.
    engine::Android::Install(nullptr);
    share->ShareLink();
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Warning, "Sharing is not available on this device"));
    EXPECT_TRUE(bridge.started.empty());
}

TEST(AndroidIntentExtras, PuttingANameAgainReplacesItsValueInPlace) {
    AndroidIntent intent;
    intent.putExtra(AndroidIntent::EXTRA_TEXT, std::string("a"));
    intent.putExtra(AndroidIntent::EXTRA_STREAM, AndroidUri{"file:///x.png"});
    intent.putExtra(AndroidIntent::EXTRA_TEXT, std::string("b"));
    // The text keeps its first place with the new value "b", instead of moving behind the picture
    // or appearing twice.
    const std::vector<AndroidIntent::Extra> extras = {{AndroidIntent::EXTRA_TEXT, std::string("b")},
                                                      {AndroidIntent::EXTRA_STREAM, AndroidUri{"file:///x.png"}}};
    EXPECT_EQ(intent.extras, extras);
    // A name that was never put in gives null, which the fixture's Text helper relies on.
    EXPECT_EQ(intent.FindExtra("android.intent.extra.SUBJECT"), nullptr);
}

}  // namespace
