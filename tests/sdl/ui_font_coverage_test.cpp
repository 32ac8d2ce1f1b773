// The table of characters the catalogue accepts in a name is what the UI font really draws: every
// character in it has a glyph in both faces, and the browser build's subset of the font keeps it.
#include "common/ui_font_coverage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "render_fixture.h"

namespace {

using sdl_test::RenderFixture;

// The ranges of the unicodes="..." line of scripts/web.
std::vector<std::pair<char32_t, char32_t>> WebSubset() {
    std::ifstream file(std::string(PAWLINKO_SOURCE_DIR) + "/scripts/web");
    std::stringstream text;
    text << file.rdbuf();
    std::smatch line;
    const std::string script = text.str();
    std::vector<std::pair<char32_t, char32_t>> ranges;
    if (!std::regex_search(script, line, std::regex("\nunicodes=\"([^\"]+)\""))) return ranges;
    std::stringstream parts(line[1].str());
    for (std::string part; std::getline(parts, part, ',');) {
        const std::string body = part.substr(2);  // after "U+"
        const auto dash = body.find('-');
        const auto first = static_cast<char32_t>(std::stoul(body.substr(0, dash), nullptr, 16));
        const auto last = dash == std::string::npos
                              ? first
                              : static_cast<char32_t>(std::stoul(body.substr(dash + 1), nullptr, 16));
        ranges.emplace_back(first, last);
    }
    return ranges;
}

class UiFontCoverage : public RenderFixture {};

TEST_F(UiFontCoverage, EveryCharacterOfTheTableHasAGlyphInBothFaces) {
    for (const bool bold : {false, true}) {
        TTF_Font* font = front_->renderer().fonts().Get("ui", 24, bold);
        ASSERT_NE(font, nullptr);
        for (const ui_font::CodeRange& range : ui_font::kDrawable)
            for (char32_t c = range.first; c <= range.last; ++c)
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << std::hex << static_cast<unsigned>(c) << " bold " << bold;
        // Characters the reproducers used: the font has nothing for them, and the table says so.
        for (const char32_t c : {U'\U0001F436', U'\u718A', U'\u2028', U'\u2029', U'\u200B'}) {
            EXPECT_FALSE(TTF_GlyphIsProvided32(font, c)) << std::hex << static_cast<unsigned>(c);
            EXPECT_FALSE(ui_font::Draws(c)) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(UiFontSubset, TheBrowserBuildKeepsEveryCharacterOfTheTable) {
    const auto subset = WebSubset();
    ASSERT_FALSE(subset.empty()) << "no unicodes= line in scripts/web";
    for (const ui_font::CodeRange& range : ui_font::kDrawable) {
        bool kept = false;
        for (const auto& [first, last] : subset) kept = kept || (range.first >= first && range.last <= last);
        EXPECT_TRUE(kept) << std::hex << static_cast<unsigned>(range.first) << "-" << static_cast<unsigned>(range.last);
    }
}

}  // namespace
