// Application and device facilities, and the clamped image fill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/widgets/image.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

struct UrlCase {
    const char* url;
    bool opens;
};

const UrlCase kUrls[] = {
    {"https://play.google.com/store/apps/details?id=io.vexmoor.pawlinko", true},
    {"http://example.org/", true},
    {"HTTPS://EXAMPLE.ORG/", true},
    {"market://details?id=io.vexmoor.pawlinko", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"mailto:someone@example.org", false},
    {" https://example.org", false},
    {"https:/example.org", false},
    {"", false},
};

class OpenUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrlTest, OnlyHttpAndHttpsReachTheDevice) {
    testing_support::HeadlessWorld w;
    const UrlCase& c = GetParam();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
        EXPECT_EQ(w.device().openedUrls, std::vector<std::string>{c.url});
        EXPECT_EQ(w.log().Count(LogLevel::Warning), 0);
    } else {
        EXPECT_TRUE(w.device().openedUrls.empty());
        EXPECT_TRUE(w.log().Contains(LogLevel::Warning,
                                     std::string("Refused to open an address that is not http or https: ") + c.url));
    }
}

INSTANTIATE_TEST_SUITE_P(Urls, OpenUrlTest, ::testing::ValuesIn(kUrls));

TEST(ApplicationTest, IdentityAndDeviceFacilities) {
    testing_support::HeadlessWorld w;
    EXPECT_EQ(Application::identifier(), "io.vexmoor.pawlinko");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::persistentDataPath(), w.device().PersistentDataPath());
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(w.device().sleepTimeout, Screen::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    w.device().reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
}

TEST(ApplicationTest, ScreenCaptureHappensAtTheEndOfTheFrameAndSaysWhenItCannot) {
    testing_support::HeadlessWorld w;
    ScreenCapture::CaptureScreenshot("shot.png");
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 0);
    w.Step();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Could not capture the screen to shot.png"));
    w.Step();
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 1);  // asked once, tried once
}

struct FillCase {
    float in;
    float out;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, FillAmountIsKeptBetweenZeroAndOne) {
    testing_support::HeadlessWorld w;
    auto* image = GameObject::Create("bar")->AddComponent<Image>();
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(GetParam().in);
    EXPECT_EQ(image->fillAmount(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Fills, ImageFillTest,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{0.0f, 0.0f}, FillCase{1.0f, 1.0f},
                                           FillCase{-0.5f, 0.0f}, FillCase{1.5f, 1.0f}, FillCase{INFINITY, 1.0f},
                                           FillCase{-INFINITY, 0.0f}, FillCase{NAN, 0.0f}));

}  // namespace
