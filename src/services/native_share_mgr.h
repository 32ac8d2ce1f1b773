// Sharing the high score through the phone's share sheet: as text with the game's store link, or as a
// screenshot with a text. The screenshot is captured into the data folder at the end of the frame; the
// share waits for the file to appear, a few seconds at most. The share sheet is reached through the
// engine's Android bridge.
#pragma once

#include <string>

#include "common/singleton_component.h"
#include "engine/routine.h"

class NativeShareMgr : public SingletonComponent<NativeShareMgr> {
public:
    static const char* TypeName() { return "NativeShareMgr"; }

    // {0} is the high score in decimal.
    static constexpr const char* ShareLinkText =
        "#Pawlinko# Hi all,I just complete Pawlinko game and my highest score is {0}, Let's try to pass over "
        "come my score.";
    static constexpr const char* ShareScreenShotText =
        "#Pawlinko# Hi all,I just complete Pawlinko game and my highest score is {0}, Try to pass over come my "
        "score and my number.";
    // How long a screenshot share waits for its file, in real time, before it gives up with a warning.
    static constexpr double ScreenshotWaitLimit = 5.0;
    // How often the wait looks for the file: this much game time, or real time when that passes first.
    static constexpr double ScreenshotPollInterval = 0.05;

    std::string subject;    // title of the share chooser
    std::string textShare;  // the share text last composed
    std::string ScreenshotName = "screenshot.png";

    void ShareLink();
    void ShareScreenShot();
    // The text share: url carries the whole text.
    void Share(const std::string& url, const std::string& subject);
    void ShareScreenshotWithText(const std::string& text, const std::string& subject, const std::string& url);
    engine::Routine delayedShare(std::string screenShotPath, std::string text, std::string url, std::string subject);
    // The image share; url is not used.
    void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
               const std::string& subject);

    bool screenshotPending() const { return pending_.running(); }

private:
    engine::RoutineHandle pending_;
};
