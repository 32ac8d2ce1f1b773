// The share texts, the screenshot capture and its wait, and the intents handed to the share sheet.
#include "services/native_share_mgr.h"

#include <filesystem>
#include <system_error>

#include "engine/android_bridge.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/time.h"
#include "progress/game_data_mgr.h"
#include "services/game_remote_settings.h"

namespace {

std::string WithScore(const char* pattern) {
    std::string text = pattern;
    const std::string score = std::to_string(GameDataMgr::HighScore());
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + score.size()))
        text.replace(at, 3, score);
    return text;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void StartChooser(const engine::AndroidIntent& intent, const std::string& subject) {
    engine::AndroidBridge* bridge = engine::Android::Bridge();
    if (!bridge) {
        engine::Log::Warning("Sharing is not available on this device");
        return;
    }
    bridge->StartActivity(bridge->CreateChooser(intent, subject));
}

}  // namespace

void NativeShareMgr::ShareLink() {
    textShare = WithScore(ShareLinkText);
    textShare += " Google Play : " + GameRemoteSettings::Instance()->AndroidLinkShare();
    Share(textShare, subject);
}

void NativeShareMgr::Share(const std::string& url, const std::string& chooserTitle) {
    engine::AndroidIntent intent;
    intent.setAction(engine::AndroidIntent::ACTION_SEND);
    intent.putExtra(engine::AndroidIntent::EXTRA_TEXT, url);
    intent.setType("text/plain");
    StartChooser(intent, chooserTitle);
}

void NativeShareMgr::ShareScreenShot() {
    textShare = WithScore(ShareScreenShotText);
    ShareScreenshotWithText(textShare, subject, "");
}

void NativeShareMgr::ShareScreenshotWithText(const std::string& text, const std::string& chooserTitle,
                                             const std::string& url) {
    // A second press while a capture is awaited would delete the file the first is waiting for.
    if (screenshotPending()) return;
    const std::string path = engine::Application::persistentDataPath() + "/" + ScreenshotName;
    std::error_code ec;
    // Only an earlier screenshot is replaced: a FIFO, a device, a folder or a link under its name is
    // somebody else's, and is left as it stands.
    const std::filesystem::file_type standing = std::filesystem::symlink_status(path, ec).type();
    if (standing != std::filesystem::file_type::not_found && standing != std::filesystem::file_type::regular) {
        engine::Log::Warning("The screenshot " + path + " is not a regular file, so it is not replaced; nothing is "
                             "shared");
        return;
    }
    std::filesystem::remove(path, ec);
    if (FileExists(path)) {
        // Sharing the old picture in place of the new one would be wrong: give up instead.
        engine::Log::Warning("Could not remove the old screenshot " + path + "; nothing is shared");
        return;
    }
    engine::ScreenCapture::CaptureScreenshot(path);
    pending_ = StartRoutine(delayedShare(path, text, url, chooserTitle));
}

engine::Routine NativeShareMgr::delayedShare(std::string screenShotPath, std::string text, std::string url,
                                             std::string chooserTitle) {
    const double givenUpAt = engine::Time::realtimeSinceStartup() + ScreenshotWaitLimit;
    while (!FileExists(screenShotPath)) {
        // A look every 0.05 s of game time; real time counts as well, so a page that stops game time
        // cannot stall the wait, and the whole wait is bounded.
        const double nextLook = engine::Time::time() + ScreenshotPollInterval;
        const double nextRealLook = engine::Time::realtimeSinceStartup() + ScreenshotPollInterval;
        co_await engine::Until([nextLook, nextRealLook] {
            return engine::Time::time() >= nextLook || engine::Time::realtimeSinceStartup() >= nextRealLook;
        });
        if (!FileExists(screenShotPath) && engine::Time::realtimeSinceStartup() >= givenUpAt) {
            engine::Log::Warning("The screenshot " + screenShotPath + " was not written; nothing is shared");
            co_return;
        }
    }
    Share(text, screenShotPath, url, chooserTitle);
}

void NativeShareMgr::Share(const std::string& shareText, const std::string& imagePath, const std::string& /*url*/,
                           const std::string& chooserTitle) {
    engine::AndroidBridge* bridge = engine::Android::Bridge();
    if (!bridge) {
        engine::Log::Warning("Sharing is not available on this device");
        return;
    }
    engine::AndroidIntent intent;
    intent.setAction(engine::AndroidIntent::ACTION_SEND);
    const engine::AndroidUri uri = bridge->ParseUri("file://" + imagePath);
    intent.putExtra(engine::AndroidIntent::EXTRA_STREAM, uri);
    intent.setType("image/png");
    intent.putExtra(engine::AndroidIntent::EXTRA_TEXT, shareText);
    bridge->StartActivity(bridge->CreateChooser(intent, chooserTitle));
}
