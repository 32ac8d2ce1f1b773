// The real pawlinko binary showing its start page: rendered headless (the same pixels on every run) and in
// a window (under Xvfb when there is no display), each last frame written to PNG and checked where the
// layout puts the Play button.
#include <gtest/gtest.h>

#ifdef PAWLINKO_HAS_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scene/ui_kit.h"
#include "platform/sdl/canvas_viewport.h"
#include "support/child_environment.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = -1, g = -1, b = -1;
};

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;  // ARGB, row after row

    bool loaded() const { return width > 0 && height > 0; }
    Rgb At(engine::Vec2 pixel) const {
        const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const Uint32 v = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    }
};

Shot LoadPng(const std::string& path) {
    Shot shot;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return shot;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return shot;
    shot.width = argb->w;
    shot.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        shot.pixels.insert(shot.pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return shot;
}

bool Near(Rgb c, engine::Color expected, int tolerance = 3) {
    const SDL_Color e{static_cast<Uint8>(expected.r * 255.0f + 0.5f), static_cast<Uint8>(expected.g * 255.0f + 0.5f),
                      static_cast<Uint8>(expected.b * 255.0f + 0.5f), 255};
    return std::abs(c.r - e.r) <= tolerance && std::abs(c.g - e.g) <= tolerance && std::abs(c.b - e.b) <= tolerance;
}

// A fresh, empty folder for one run's progress and screenshot, inside one folder of this test process
// (runs of the suite side by side must not write each other's frames), removed when the process ends.
std::string FreshDir(const std::string& name) {
    static const testing_support::TempDir root("pawlinko-window-test");
    const fs::path dir = root.path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Runs the binary with the arguments and returns its exit status; *output gets what it printed.
int RunBinary(const std::string& args, std::string* output) {
    const testing_support::ProgramRun run = testing_support::RunCommand(testing_support::ChildSettingsForShell() +
                                                                        PAWLINKO_BINARY + " " + args + " 2>&1");
    *output += run.output;
    return run.exitCode;
}

// Runs the start page for 60 frames (the screen fader has revealed it by then) and loads the last one.
Shot CaptureStartPage(const std::string& name, const std::string& extraArgs) {
    const std::string dir = FreshDir(name);
    const std::string png = dir + "/frame.png";
    std::string output;
    const int status = RunBinary(extraArgs + " --frames 60 --screenshot " + png + " --data-dir " + dir + "/data",
                                 &output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::exists(png)) << output;
    Shot shot = LoadPng(png);
    EXPECT_TRUE(shot.loaded()) << png << ": " << IMG_GetError();
    return shot;
}

// The Play button: (0, -60) on the canvas, 560 x 170 with round ends, in the primary colour, a white label.
void ExpectPlayButton(const Shot& shot) {
    ASSERT_TRUE(shot.loaded());
    constexpr float kY = -60;  // the button's centre line
    const sdl::CanvasViewport viewport(shot.width, shot.height);
    auto at = [&](float x, float y) { return shot.At(viewport.CanvasToPixel({x, kY + y})); };
    const engine::Color primary = scene::palette::kPrimary;
    const engine::Color backdrop = scene::palette::kBackdrop;
    struct Probe {
        float x, y;  // from the button's centre
        bool onButton;
    };
    const Probe probes[] = {
        {-200, 0, true},   {200, 0, true},  {-150, -50, true}, {150, 50, true},  // the face, off the label
        {-320, 0, false},  {320, 0, false},                                      // beside it
        {0, -110, false},  {0, 110, false},                                      // below and above it
        {-275, 80, false},                                                       // cut off by the round end
    };
    for (const Probe& p : probes) {
        const Rgb c = at(p.x, p.y);
        EXPECT_TRUE(Near(c, p.onButton ? primary : backdrop))
            << "at (" << p.x << ", " << kY + p.y << "): " << c.r << "," << c.g << "," << c.b;
    }
    int white = 0;
    for (float x = -100; x <= 100; x += 2)
        for (float y = -40; y <= 40; y += 2)
            if (Near(at(x, y), scene::palette::kWhite, 10)) ++white;
    EXPECT_GT(white, 100) << "the Play label";
}

}  // namespace

TEST(ExecutableRendering, HeadlessFramesArePixelIdenticalAndShowThePlayButton) {
    const Shot first = CaptureStartPage("headless_1", "--headless");
    const Shot second = CaptureStartPage("headless_2", "--headless");
    ASSERT_TRUE(first.loaded() && second.loaded());
    EXPECT_EQ(first.width, 540);
    EXPECT_EQ(first.height, 960);
    EXPECT_TRUE(first.pixels == second.pixels) << "two headless runs drew different pixels";
    ExpectPlayButton(first);
}

// A window of any shape shows the start page with its background to every edge (no black bars), the
// Play button where the fitted canvas puts it.
TEST(ExecutableRendering, WindowsOfEveryShapeShowTheStartPageToTheirEdges) {
    const char* sizes[] = {"1280x720", "450x1100", "800x800"};
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        const Shot shot = CaptureStartPage(std::string("shape_") + size, std::string("--headless --size ") + size);
        ASSERT_TRUE(shot.loaded());
        ExpectPlayButton(shot);
        const float w = static_cast<float>(shot.width), h = static_cast<float>(shot.height);
        const engine::Vec2 edges[] = {{1, 1}, {w - 2, 1}, {1, h * 0.5f}, {w - 2, h * 0.5f}};
        for (const engine::Vec2& p : edges) {
            const Rgb c = shot.At(p);
            EXPECT_TRUE(Near(c, scene::palette::kBackdrop))
                << "at pixel (" << p.x << ", " << p.y << "): " << c.r << "," << c.g << "," << c.b;
        }
    }
}

TEST(ExecutableRendering, RealWindowCapturesTheStartPage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; scripts/test runs the suite under xvfb-run";
    const Shot shot = CaptureStartPage("window", "--size 540x960");
    ExpectPlayButton(shot);
}

#endif  // PAWLINKO_HAS_SDL
