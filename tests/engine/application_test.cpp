// Application and device facilities, and the clamped image fill.
#include "engine/application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/widgets/image.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// Exercises the application-level facilities in a headless world: opening addresses, identity,
// platform, device state, screen capture and the clamp on an image's fill. Two tables of cases
// feed the parameterized suites, and each row's name becomes part of the test name. Except where
// the version is compared with the build file, a test first builds a HeadlessWorld, makes the
// static engine calls, then reads the effect from that world's device, log or renderer. Capture
// requests only take effect when a frame is stepped.
struct UrlCase {
    const char* name;
    const char* url;
    bool opens;
};

// The rows mark the edges of the rule: the scheme matches in any letter case, a leading space is
// not trimmed away, and "https:" followed by a single slash is not enough.
const UrlCase kUrls[] = {
    {"StoreLink", "https://play.google.com/store/apps/details?id=io.vexmoor.pawlinko", true},
    {"PlainHttp", "http://example.org/", true},
    {"UpperCaseScheme", "HTTPS://EXAMPLE.ORG/", true},
    {"MarketScheme", "market://details?id=io.vexmoor.pawlinko", false},
    {"FileScheme", "file:///etc/passwd", false},
    {"JavaScript", "javascript:alert(1)", false},
    {"Mailto", "mailto:someone@example.org", false},
    {"LeadingSpace", " https://example.org", false},
    {"OneSlash", "https:/example.org", false},
    {"Empty", "", false},
};

class OpenUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrlTest, OnlyHttpAndHttpsReachTheDevice) {
    testing_support::HeadlessWorld w;
    const UrlCase& c = GetParam();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
        // Comparing the whole list proves that the address arrived once and unchanged; the
        // upper-case one is not rewritten in lower case.
        EXPECT_EQ(w.device().openedUrls, std::vector<std::string>{c.url});
        EXPECT_EQ(w.log().Count(LogLevel::Warning), 0);
    } else {
        EXPECT_TRUE(w.device().openedUrls.empty());
        EXPECT_TRUE(w.log().Contains(LogLevel::Warning,
                                     std::string("Refused to open an address that is not http or https: ") + c.url));
    }
}

// GoogleTest needs these names to be unique and free of spaces and punctuation, so a new row must
// follow the same style.
INSTANTIATE_TEST_SUITE_P(Urls, OpenUrlTest, ::testing::ValuesIn(kUrls),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ApplicationTest, IdentityAndDeviceFacilities) {
    testing_support::HeadlessWorld w;
    EXPECT_EQ(Application::identifier(), "io.vexmoor.pawlinko");
    EXPECT_FALSE(Application::version().empty());
    EXPECT_EQ(Application::persistentDataPath(), w.device().PersistentDataPath());
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(w.device().sleepTimeout, Screen::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
    // Changed after the world was built, so the answer has to come from the device at the time of
    // the call.
    w.device().reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
}

// The version is the one the build declares for the project, not a default compiled in elsewhere.
TEST(ApplicationTest, VersionComesFromTheBuild) {
    std::ifstream in(std::string(PAWLINKO_SOURCE_DIR) + "/CMakeLists.txt");
    const std::string build((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    // The pattern expects the name and VERSION on one line with single spaces, so reformatting
    // that line breaks the test. A file that cannot be opened gives empty text and also stops
    // here, before the capture group is read.
    ASSERT_TRUE(std::regex_search(build, m, std::regex(R"(project\(pawlinko VERSION ([0-9.]+))")));
    EXPECT_EQ(Application::version(), m[1].str());
}

TEST(ApplicationTest, ThePlatformIsTheDesktopUnlessABuildSaysOtherwise) {
    {
        // The inner scope ends this world before the next one is built, while the platform is
        // still set to Android.
        testing_support::HeadlessWorld w;
        EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
        Application::SetPlatform(RuntimePlatform::Android);  // a phone-like build
        EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    }
    testing_support::HeadlessWorld next;  // the fixture starts every test on the desktop again
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
}

// Records when the frame is drawn and when the capture is written, in one list with the routines.
class CapturingRenderer : public Renderer {
public:
    explicit CapturingRenderer(std::vector<std::string>* steps) : steps_(steps) {}
    void Render(const Scene&) override { steps_->push_back("render"); }
    // Returning true reports success without writing a file, which is why the test using this
    // renderer can expect no warnings.
    bool Capture(const std::string& path) override {
        steps_->push_back("capture " + path);
        return true;
    }

private:
    // Borrowed, not owned: the test declares the list before the renderer, so the list outlives
    // it.
    std::vector<std::string>* steps_;
};

class CaptureHost : public Component {};

// The share button waits for the end of the frame and then asks for the capture: the file must hold
// that frame, written after it was drawn, in the same frame.
TEST(ApplicationTest, ScreenCaptureIsWrittenAfterTheFrameIsDrawnAndItsEndOfFrameRoutines) {
    testing_support::HeadlessWorld w;
    std::vector<std::string> steps;
    CapturingRenderer renderer(&steps);
    w.world().SetRenderer(&renderer);
    auto* host = GameObject::Create("share")->AddComponent<CaptureHost>();

    // Asked outside a frame, the request stays pending: nothing is recorded until the next step
    // has drawn.
    ScreenCapture::CaptureScreenshot("asked-between-frames.png");
    EXPECT_TRUE(steps.empty());
    w.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"render", "capture asked-between-frames.png"}));

    steps.clear();
    // The list is passed as a parameter, not captured: a coroutine keeps its parameters, but the
    // lambda object is gone once this statement ends, and captures would dangle when the routine
    // resumes.
    host->StartRoutine([](std::vector<std::string>* out) -> Routine {
        co_await EndOfFrame();
        out->push_back("end of frame");
        ScreenCapture::CaptureScreenshot("screenshot.png");
    }(&steps));
    w.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"render", "end of frame", "capture screenshot.png"}));
    steps.clear();
    w.Step();
    EXPECT_EQ(steps, (std::vector<std::string>{"render"}));  // asked once, written once
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 0);
    // The local renderer is destroyed before the world, which was declared earlier, so the world
    // must get its own renderer back first.
    w.world().SetRenderer(&w.renderer());
}

TEST(ApplicationTest, ScreenCaptureHappensAtTheEndOfTheFrameAndSaysWhenItCannot) {
    testing_support::HeadlessWorld w;
    ScreenCapture::CaptureScreenshot("shot.png");
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 0);
    w.Step();
    // The world's own renderer cannot capture, and the failure shows only when the frame tries it;
    // the request itself logged nothing.
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Could not capture the screen to shot.png"));
    w.Step();
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 1);  // asked once, tried once
}

struct FillCase {
    const char* name;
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

// NaN needs its own row because it compares false with everything, so a plain pair of range
// comparisons would let it through; here it must become 0. The infinities clamp to the nearer end
// like other out-of-range values.
INSTANTIATE_TEST_SUITE_P(Fills, ImageFillTest,
                         ::testing::Values(FillCase{"Quarter", 0.25f, 0.25f}, FillCase{"Zero", 0.0f, 0.0f},
                                           FillCase{"One", 1.0f, 1.0f}, FillCase{"BelowZero", -0.5f, 0.0f},
                                           FillCase{"AboveOne", 1.5f, 1.0f}, FillCase{"PlusInfinity", INFINITY, 1.0f},
                                           FillCase{"MinusInfinity", -INFINITY, 0.0f},
                                           FillCase{"NotANumber", NAN, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
