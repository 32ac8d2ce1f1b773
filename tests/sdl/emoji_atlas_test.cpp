// Tile pictures cut from an emoji atlas made ahead of time (how the browser build ships them): the
// pictures come out exactly as stored, alpha included; an index line that points outside the atlas is
// ignored; a missing atlas falls back to the lettered shapes with one warning.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "platform/sdl/emoji_pictures.h"
#include "support/temp_dir.h"

namespace {

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * 4);
}

// A 64 x 32 atlas: an opaque red square, then a half-transparent blue one.
std::string WriteAtlas(const std::filesystem::path& folder, const std::string& index) {
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 32, 32}, right{32, 0, 32, 32};
    SDL_FillRect(atlas, &left, 0xFFFF0000u);
    SDL_FillRect(atlas, &right, 0x800000FFu);
    const std::string path = (folder / "atlas.png").string();
    EXPECT_EQ(IMG_SavePNG(atlas, path.c_str()), 0);
    SDL_FreeSurface(atlas);
    std::ofstream(path + ".txt") << index;
    return path;
}

}  // namespace

TEST(EmojiAtlas, KeysAreUpperCaseHexJoinedByDashes) {
    EXPECT_EQ(sdl::EmojiPictures::AtlasKey({0x1F415}), "1F415");
    EXPECT_EQ(sdl::EmojiPictures::AtlasKey({0x1f43b, 0x200d, 0x2744}), "1F43B-200D-2744");
}

TEST(EmojiAtlas, PicturesAreCutAsStoredAndBadLinesAreIgnored) {
    testing_support::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string atlas = WriteAtlas(dir.path(),
                                         "1F415 0 0 32 32\n1F43B-200D-2744 32 0 32 32\n"
                                         "1F408 48 0 32 32\nnot a line\n1F405 0 0 -4 32\n");
    engine::LogCapture log;
    sdl::EmojiPictures pictures(atlas);
    EXPECT_TRUE(pictures.fontAvailable());

    SDL_Surface* dog = pictures.Render({0x1F415});
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->w, 32);
    EXPECT_EQ(PixelAt(dog, 5, 5), 0xFFFF0000u);
    SDL_FreeSurface(dog);

    SDL_Surface* bear = pictures.Render({0x1F43B, 0x200D, 0x2744});
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(PixelAt(bear, 20, 20), 0x800000FFu);  // alpha kept, not blended onto anything
    SDL_FreeSurface(bear);

    // Past the atlas' edge, or a size below one: not in the index, so the lettered shape stands in.
    for (std::uint32_t cp : {0x1F408u, 0x1F405u}) {
        SDL_Surface* shape = pictures.Render({cp});
        ASSERT_NE(shape, nullptr);
        EXPECT_NE(shape->w, 32) << std::hex << cp;
        SDL_FreeSurface(shape);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "The emoji atlas has no picture for some tiles; they are drawn as lettered shapes"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(EmojiAtlas, AMissingAtlasFallsBackToShapesWithOneWarning) {
    engine::LogCapture log;
    sdl::EmojiPictures pictures("/nonexistent/atlas.png");
    EXPECT_FALSE(pictures.fontAvailable());
    SDL_Surface* shape = pictures.Render({0x1F415});
    ASSERT_NE(shape, nullptr);
    SDL_FreeSurface(shape);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "Emoji atlas /nonexistent/atlas.png could not be read; tile pictures are drawn as lettered shapes"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}
