// A world drawn by the SDL scene renderer into an offscreen picture (dummy video driver, software
// renderer), with helpers to build small scenes, capture the frame to PNG and read its pixels back.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/world.h"
#include "platform/sdl/front_end.h"
#include "support/temp_dir.h"

namespace sdl_test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// One folder for the captured frames of this test process, removed when it ends.
inline std::string OutputDir() {
    static const testing_support::TempDir dir("pawlinko-sdl-tests");
    return dir.path().string();
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        sdl::WindowOptions options;
        options.headless = true;
        options.width = width_;
        options.height = height_;
        front_ = std::make_unique<sdl::FrontEnd>(options, rendererOptions_);
        ASSERT_TRUE(front_->ok()) << front_->error();
        world_ = std::make_unique<engine::World>(engine::WorldBackends{&front_->renderer(), nullptr, nullptr, nullptr});
    }
    void TearDown() override {
        if (shot_) SDL_FreeSurface(shot_);
        world_.reset();
        front_.reset();
    }

    engine::GameObject* Object(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                               engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        go->transform.localPosition = {at.x, at.y, 0.0f};
        go->transform.sizeDelta = size;
        return go;
    }
    engine::Image* Panel(const std::string& name, engine::Vec2 at, engine::Vec2 size, engine::Color colour,
                         engine::GameObject* parent = nullptr) {
        auto* image = Object(name, at, size, parent)->AddComponent<engine::Image>();
        image->color = colour;
        return image;
    }

    // Runs a frame and says whether it was drawn (a frame that looks like the last one drawn is not).
    bool Drawn() {
        world_->Frame(1.0 / 60.0);
        return front_->renderer().TakeFreshFrame();
    }

    // Runs one frame, captures it to OutputDir()/name.png and keeps the picture for Pixel().
    std::string Shoot(const std::string& name) {
        std::string path = OutputDir() + "/" + name + ".png";
        world_->RequestCapture(path);
        world_->Frame(1.0 / 60.0);
        if (shot_) SDL_FreeSurface(shot_);
        shot_ = nullptr;
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
        return path;
    }
    // The captured colour at a canvas point (layout units, origin at the centre, y up).
    Rgba Pixel(engine::Vec2 canvas) const {
        if (!shot_) return {};
        engine::Vec2 p = front_->renderer().viewport().CanvasToPixel(canvas);
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {};
        Uint32 v = static_cast<const Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF),
                static_cast<int>(v >> 24)};
    }
    Rgba OutputPixel(int x, int y) const {
        if (!shot_ || x < 0 || y < 0 || x >= shot_->w || y >= shot_->h) return {};
        Uint32 v = static_cast<const Uint32*>(shot_->pixels)[y * (shot_->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF),
                static_cast<int>(v >> 24)};
    }

    // How many output pixels inside a canvas rectangle satisfy the test.
    template <class Test>
    int CountPixels(engine::Rect canvasArea, Test test) const {
        if (!shot_) return 0;
        const auto& vp = front_->renderer().viewport();
        engine::Vec2 a = vp.CanvasToPixel({canvasArea.x, canvasArea.y + canvasArea.height});
        engine::Vec2 b = vp.CanvasToPixel({canvasArea.x + canvasArea.width, canvasArea.y});
        int count = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                if (test(OutputPixel(x, y))) ++count;
        return count;
    }

    int width_ = kWidth;
    int height_ = kHeight;
    sdl::SceneRendererOptions rendererOptions_;
    std::unique_ptr<sdl::FrontEnd> front_;
    std::unique_ptr<engine::World> world_;
    SDL_Surface* shot_ = nullptr;
};

inline bool Near(Rgba c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

}  // namespace sdl_test
