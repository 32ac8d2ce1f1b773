// Big textured triangles on SDL's software renderer: a label stretched across a window thousands of
// pixels wide once read its texels from outside the picture (and crashed the window as it presented).
#include "platform/sdl/software_triangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 4800;   // a label's texture, drawn one texel to a pixel
constexpr int kHeight = 352;
constexpr Uint32 kRed = 0xFFFF0000;  // ARGB

SDL_Vertex Corner(float x, float y, float u, float v) {
    return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}};
}

double TwiceArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     (b.position.y - a.position.y) * (c.position.x - a.position.x));
}

// A lone triangle (two that make a rectangle SDL may draw as a copy) over the whole of a red picture:
// every pixel inside it comes out red.
TEST(SoftwareTriangles, ABigTexturedTriangleIsDrawnFromItsOwnPicture) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight + 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    EXPECT_TRUE(sdl::IsSoftware(renderer));
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    std::vector<Uint32> red(static_cast<size_t>(kWidth) * kHeight, kRed);
    SDL_UpdateTexture(picture, nullptr, red.data(), kWidth * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);  // as labels are drawn
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    const SDL_Vertex triangle[] = {Corner(0, 0, 0, 0), Corner(kWidth, 0, 1, 0), Corner(kWidth, kHeight, 1, 1)};
    const int indices[] = {0, 1, 2};
    EXPECT_EQ(sdl::RenderGeometryCut(renderer, picture, triangle, 3, indices, 3), 0) << SDL_GetError();
    SDL_RenderFlush(renderer);

    int wrong = 0;
    const auto* pixels = static_cast<const Uint32*>(target->pixels);
    for (int y = 4; y < kHeight - 4; y += 7) {
        for (int x = 4; x < kWidth - 4; x += 13) {
            if (static_cast<double>(y) > static_cast<double>(x) * kHeight / kWidth - 4.0) continue;  // outside
            if (pixels[y * (target->pitch / 4) + x] != kRed) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// The cut pieces cover what the triangle covered on the output, each safe, and nothing off the output.
TEST(SoftwareTriangles, CutPiecesAreSafeAndCoverTheTriangleOnTheOutput) {
    struct Case {
        const char* name;
        SDL_Vertex a, b, c;
        int outputWidth, outputHeight;
        double coveredTwiceArea;  // of the triangle's part on the output
        bool cut;
    };
    const Case cases[] = {
        {"small: left as it is", Corner(0, 0, 0, 0), Corner(200, 0, 1, 0), Corner(200, 50, 1, 1), 540, 960, 0, false},
        {"a label across a wide window", Corner(0, 0, 0, 0), Corner(kWidth, 0, 1, 0), Corner(kWidth, kHeight, 1, 1),
         kWidth, kHeight, double(kWidth) * kHeight, true},
        {"half off the output", Corner(-kWidth, 0, 0, 0), Corner(kWidth, 0, 1, 0), Corner(kWidth, kHeight, 1, 1),
         kWidth, kHeight, 0.75 * 2.0 * kWidth * kHeight, true},
        {"far off the output", Corner(1e7f, 1e7f, 0, 0), Corner(1e7f + kWidth, 1e7f, 1, 0),
         Corner(1e7f + kWidth, 1e7f + kHeight, 1, 1), kWidth, kHeight, 0, true},
        {"not a number", Corner(NAN, 0, 0, 0), Corner(kWidth, 0, 1, 0), Corner(kWidth, kHeight, 1, 1), kWidth, kHeight,
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_Vertex triangle[] = {c.a, c.b, c.c};
        std::vector<SDL_Vertex> pieces;
        ASSERT_EQ(sdl::CutForSoftwareMapping(triangle, nullptr, 3, kWidth, kHeight, c.outputWidth, c.outputHeight,
                                             pieces),
                  c.cut);
        if (!c.cut) continue;
        ASSERT_EQ(pieces.size() % 3, 0u);
        double covered = 0.0;
        for (size_t i = 0; i < pieces.size(); i += 3) {
            EXPECT_TRUE(sdl::SoftwareMapsTriangle(pieces[i], pieces[i + 1], pieces[i + 2], kWidth, kHeight));
            // Pieces that reach past the output's edge count for their part on it only roughly: the
            // cases keep their edges on piece boundaries.
            double left = std::min({pieces[i].position.x, pieces[i + 1].position.x, pieces[i + 2].position.x});
            if (left >= 0.0) covered += TwiceArea(pieces[i], pieces[i + 1], pieces[i + 2]);
        }
        EXPECT_NEAR(covered, c.coveredTwiceArea, c.coveredTwiceArea * 1e-3 + 1.0);
    }
}

}  // namespace
