// Any string is drawn with bounded work: a text that fits is drawn as it stands, and one longer than
// its lines can show is cut with an ellipsis where it stops fitting, however long it is.
#include "platform/sdl/text_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sdl/text_textures.h"
#include "render_fixture.h"

namespace {

using sdl_test::RenderFixture;

const std::string kEllipsis = "\u2026";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class TextBound : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        font = front_->renderer().fonts().Get("ui", 24, false);
        ASSERT_NE(font, nullptr);
    }
    int Width(const std::string& text) {
        int width = 0;
        TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
        return width;
    }
    TTF_Font* font = nullptr;
};

TEST_F(TextBound, ATextThatFitsIsKeptAsItIs) {
    for (const std::string text : {"Level 3 of Puppy Park", "+1 hint\nGold left: 0\nHint: 3\nSwap: 1", "", "\n\n",
                                   "Kitten Garden \U0001F431", "a word that wraps over two lines of the box"})
        EXPECT_EQ(sdl::BoundText(font, text, 300, 6), text);
}

TEST_F(TextBound, ALongTextIsCutWithAnEllipsisWhereItStopsFitting) {
    struct Case {
        const char* name;
        std::string text;
        int lines;
    };
    std::string manyLines;
    for (int i = 0; i < 5000; ++i) manyLines += "line " + std::to_string(i) + "\n";
    const Case cases[] = {
        {"a word of 200,000 letters", std::string(200000, 'W'), 3},
        {"one line of many words", std::string(5000, 'a') + " " + std::string(100, 'b'), 1},
        {"thousands of short lines", manyLines, 4},
        {"accented letters",
         [] {
             std::string text;
             for (int i = 0; i < 3000; ++i) text += "\u00e9";
             return text;
         }(),
         2},
    };
    for (const Case& c : cases) {
        const std::string cut = sdl::BoundText(font, c.text, 300, c.lines);
        ASSERT_TRUE(EndsWith(cut, kEllipsis)) << c.name;
        const std::string shown = cut.substr(0, cut.size() - kEllipsis.size());
        EXPECT_EQ(c.text.compare(0, shown.size(), shown), 0) << c.name << ": the start of the text is kept";
        // No more than the lines asked for: as many breaks at most, and letters no wider than the lines.
        EXPECT_LE(static_cast<int>(std::count(cut.begin(), cut.end(), '\n')), c.lines - 1) << c.name;
        EXPECT_LE(Width(cut), c.lines * 300) << c.name;
        EXPECT_LT(cut.size(), static_cast<size_t>(c.lines) * 300) << c.name << ": about as much as shows";
    }
}

TEST_F(TextBound, AHugeLabelIsDrawnNoTallerThanItsBoxOrTheScreen) {
    sdl::TextTextures& texts = front_->renderer().texts();
    const std::string huge(20000, 'W');
    const sdl::TextTexture screenful = texts.Get(huge, "ui", 40, false, 800, engine::TextAlign::Center);
    ASSERT_NE(screenful.texture, nullptr);
    EXPECT_LE(screenful.width, 800);
    EXPECT_LE(screenful.height, kHeight + 2 * 60);
    // A box two lines high shows two lines, the second ending in the ellipsis; a short text is whole.
    const int line = texts.Get("Puppy Park", "ui", 40, false, 800, engine::TextAlign::Center, 100).height;
    const sdl::TextTexture boxed = texts.Get(huge, "ui", 40, false, 800, engine::TextAlign::Center, 2 * line + 5);
    EXPECT_EQ(boxed.height, texts.Get("W\nW", "ui", 40, false, 800, engine::TextAlign::Center).height);
    EXPECT_EQ(texts.Get("Puppy Park", "ui", 40, false, 800, engine::TextAlign::Center, 10).height, line)
        << "a box lower than a line still shows one";
}

}  // namespace
