// The window's renderer is the cheapest the machine has: Mesa's software GL is recognised by its
// renderer string, a machine without a GPU device skips GL altogether, and SDL_RENDER_DRIVER wins.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/sdl/front_end.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS __lsan::ScopedDisabler windowSystemLeaks
#else
#define PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS
#endif

namespace {

TEST(RendererChoice, MesaSoftwareRasterizersAreKnownByTheirRendererString) {
    const struct {
        const char* gl;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},  // the classic swrast driver
        {"Mesa swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sdl::IsSoftwareGlRenderer(c.gl), c.software) << c.gl;
}

TEST(RendererChoice, OnlyAMachineWithoutAGpuDeviceNodeCountsAsHavingNoGpu) {
    const struct {
        const char* what;
        const char* file;  // made under the device folder; nullptr: none
        bool noGpu;
    } cases[] = {
        {"no dri folder", nullptr, true},
        {"a DRM render node", "dri/renderD128", false},
        {"a DRM card node only", "dri/card0", false},
        {"NVIDIA's own driver", "nvidia0", false},
        {"something else under dri", "dri/by-path", true},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dev("pawlinko-dev");
        std::filesystem::create_directories(dev.path() / "dri");
        if (c.file) std::ofstream(dev.path() / c.file).put('\n');
        EXPECT_EQ(sdl::NoGpuDevice(dev.path().string()), c.noGpu) << c.what;
    }
}

// A real window (under Xvfb when there is no display): with no override the machine's cheapest
// renderer is taken, and SDL_RENDER_DRIVER names the one to use whatever the machine has; a display
// without GL (Xvfb started with -extension GLX) still gets a window, drawn by the software renderer.
TEST(RendererChoice, AWindowDrawsWithTheRendererAskedForOrTheCheapestOne) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; the suite runs this under xvfb-run";
    PAWLINKO_IGNORE_WINDOW_SYSTEM_LEAKS;
    for (const std::string asked : {"software", "opengl"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked.c_str());
        sdl::WindowOptions options;
        options.width = 180;
        options.height = 320;
        options.audio = false;
        sdl::FrontEnd front(options);
        ASSERT_TRUE(front.ok()) << front.error();
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(front.video().renderer(), &info), 0);
        const std::string name = info.name;
        if (asked == "opengl" && name == "software") {
            EXPECT_TRUE(front.video().software()) << "no GL on this display: the software renderer stands in";
            continue;
        }
        EXPECT_EQ(name, asked);
        EXPECT_EQ(front.video().software(), asked == "software");
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (std::getenv("SDL_RENDER_DRIVER")) return;  // the environment decides the default too
    sdl::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.audio = false;
    sdl::FrontEnd front(options);
    ASSERT_TRUE(front.ok()) << front.error();
    if (sdl::NoGpuDevice("/dev")) {
        EXPECT_TRUE(front.video().software());
    }
}

}  // namespace
