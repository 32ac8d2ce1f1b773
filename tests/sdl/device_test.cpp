// The SDL device: addresses, clipboard and sleep settings, over the device it wraps.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/application.h"
#include "platform/headless/headless_device.h"
#include "platform/sdl/sdl_device.h"

TEST(SdlDevice, OnlyWebAddressesReachTheSystem) {
    headless::HeadlessDevice inner("/tmp/data");
    sdl::SdlDevice device(inner);
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "", "http:/x"};
    for (const char* url : refused) EXPECT_FALSE(device.OpenURL(url)) << url;
    EXPECT_TRUE(inner.openedUrls.empty());
    EXPECT_TRUE(sdl::SdlDevice::IsWebAddress("HTTPS://example.com"));
    EXPECT_TRUE(sdl::SdlDevice::IsWebAddress("http://example.com"));
}

// The wrapper keeps no copy of these settings for the test to read: values are set on the inner
// device and read through the outer one, and the sleep timeout is checked in the other direction.
TEST(SdlDevice, ForwardsDataFolderReachabilityAndSleep) {
    headless::HeadlessDevice inner("/tmp/data");
    inner.reachability = engine::NetworkReachability::NotReachable;
    sdl::SdlDevice device(inner);
    EXPECT_EQ(device.PersistentDataPath(), "/tmp/data");
    EXPECT_EQ(device.Reachability(), engine::NetworkReachability::NotReachable);
    device.SetSleepTimeout(engine::Screen::NeverSleep);
    EXPECT_EQ(inner.sleepTimeout, engine::Screen::NeverSleep);
}

TEST(SdlDevice, ClipboardKeepsTheTextEvenWithoutASystemClipboard) {
    // The hint has to come before the video subsystem starts, since SDL picks its driver then.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    headless::HeadlessDevice inner;
    sdl::SdlDevice device(inner);
    device.SetClipboardText("I scored 340 in Pawlinko!");
    EXPECT_EQ(device.ClipboardText(), "I scored 340 in Pawlinko!");
    // NeverSleep turns SDL's screen saver off and SystemSetting turns it back on.
    device.SetSleepTimeout(engine::Screen::NeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    device.SetSleepTimeout(engine::Screen::SystemSetting);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Shuts down what this test started and drops the driver hint, so neither carries over to
    // later tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHints();
}
