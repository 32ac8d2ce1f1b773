// The tile pictures: the data file, the emoji sprite ids, the font's coverage and the fallback looks.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/sdl/emoji_pictures.h"
#include "platform/sdl/sprite_textures.h"

namespace {
// Each codepoint gets the "emoji:" prefix and goes through ParseEmojiId, so the data file must
// meet the same rules as sprite ids. A bad entry fails the calling test but is left out, so the
// rest are still checked. Only the first codepoint of a sequence is kept.
std::vector<std::pair<std::string, std::uint32_t>> LoadTilePictures() {
    std::ifstream in(std::string(PAWLINKO_SOURCE_DIR) + "/data/tile_pictures.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, std::uint32_t>> out;
    for (const auto& entry : doc) {
        auto cps = sdl::ParseEmojiId("emoji:" + entry.at("codepoint").get<std::string>());
        EXPECT_TRUE(cps.has_value()) << entry.dump();
        if (cps) out.emplace_back(entry.at("name").get<std::string>(), cps->front());
    }
    return out;
}
}  // namespace

TEST(EmojiId, ParsesCodepointsAndSequences) {
    EXPECT_EQ(sdl::ParseEmojiId("emoji:1F436"), (std::vector<std::uint32_t>{0x1F436}));
    EXPECT_EQ(sdl::ParseEmojiId("emoji:1f43b-200D-2744"), (std::vector<std::uint32_t>{0x1F43B, 0x200D, 0x2744}));
    // In order: no digits, not hex, a trailing and a leading dash, past the last Unicode codepoint
    // 10FFFF, a surrogate, zero, a wrong prefix, no prefix, too many digits.
    const char* bad[] = {"emoji:",     "emoji:XYZ", "emoji:1F436-",  "emoji:-1F436", "emoji:110000",
                         "emoji:D800", "emoji:0",   "picture:1F436", "1F436",        "emoji:1F4361234"};
    for (const char* id : bad) EXPECT_FALSE(sdl::ParseEmojiId(id).has_value()) << id;
    EXPECT_EQ(sdl::EncodeUtf8({0x1F436}), "\xF0\x9F\x90\xB6");
    // One, two and three byte encodings; the line before covers four.
    EXPECT_EQ(sdl::EncodeUtf8({0x41, 0xE9, 0x2744}), "A\xC3\xA9\xE2\x9D\x84");
}

TEST(TilePictures, AtLeastThirtySixDistinctAnimals) {
    auto pictures = LoadTilePictures();
    EXPECT_GE(pictures.size(), 36u);
    std::set<std::uint32_t> codepoints;
    std::set<std::string> names;
    for (const auto& [name, cp] : pictures) {
        EXPECT_TRUE(codepoints.insert(cp).second) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST(TilePictures, TheEmojiFontHasAColourPictureForEveryAnimal) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(sdl::EmojiPictures::kDefaultFontPath, sdl::EmojiPictures::kBitmapSize);
    // GTEST_SKIP returns from the test at once, so TTF_Quit has to come first.
    if (!font) {
        TTF_Quit();
        GTEST_SKIP() << "Noto Color Emoji is not installed";
    }
    for (const auto& [name, cp] : LoadTilePictures()) EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << name;
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(TilePictures, FallbackLooksTellEveryAnimalApart) {
    // Two animals may share a colour or a letter, as long as the whole combination differs.
    std::set<std::tuple<int, int, int, int, char>> looks;
    for (const auto& [name, cp] : LoadTilePictures()) {
        sdl::FallbackLook look = sdl::FallbackLookFor(cp);
        EXPECT_TRUE(
            looks.insert({look.colour.r, look.colour.g, look.colour.b, static_cast<int>(look.form), look.letter})
                .second)
            << name;
    }
}

TEST(SpriteTextures, SizeStepsNeverFallShortAndNeverExceedTheFullPicture) {
    struct Case {
        float wanted;
        int full;
    };
    // The widths for 136 must stay in rising order, as each step is compared with the one before.
    const Case cases[] = {{1, 136}, {16, 136}, {17, 136}, {80, 136}, {100, 136}, {135.5f, 136}, {400, 136}, {50, 40}};
    int previous = 0;
    for (const auto& c : cases) {
        int step = sdl::SpriteTextures::SizeStep(c.wanted, c.full);
        EXPECT_LE(step, c.full);
        if (c.wanted <= static_cast<float>(c.full)) {
            EXPECT_GE(static_cast<float>(step), c.wanted);
            // Allows a fifth of oversize plus a pixel of rounding: 100 may give at most 121, while
            // widths under about 13 may give up to 17.
            EXPECT_LE(static_cast<float>(step), std::max(16.0f, c.wanted * 1.2f) + 1.0f);
        }
        // The 40 pixel picture is left out, since its step would fall below the 136 reached before
        // it.
        if (c.full == 136) {
            EXPECT_GE(step, previous);
            previous = step;
        }
    }
}
