// The characters the UI font (Comfortaa, regular and bold) draws in every build: both faces hold a
// glyph for each, and the browser build's subset of the font keeps it. Made by
// tools/font_coverage/make_font_coverage.py from the font files and scripts/web; do not edit by hand.
#pragma once

#include <algorithm>
#include <iterator>

namespace ui_font {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// clang-format off
inline constexpr CodeRange kDrawable[] = {
    {0x0020, 0x007E},
    {0x00A0, 0x0148},
    {0x014A, 0x017F},
    {0x0300, 0x0304},
    {0x0306, 0x030C},
    {0x030F, 0x030F},
    {0x0311, 0x0312},
    {0x031B, 0x031B},
    {0x0323, 0x0324},
    {0x0326, 0x0328},
    {0x032E, 0x032E},
    {0x0331, 0x0331},
    {0x0335, 0x0336},
    {0x2013, 0x2015},
    {0x2017, 0x201E},
    {0x2020, 0x2022},
    {0x2026, 0x2026},
    {0x2030, 0x2030},
    {0x2032, 0x2033},
    {0x2039, 0x203A},
    {0x203C, 0x203C},
    {0x203E, 0x203E},
    {0x2044, 0x2044},
    {0x20AC, 0x20AC},
};
// clang-format on

// Whether the UI font draws the character.
constexpr bool Draws(char32_t c) {
    const auto* it = std::upper_bound(std::begin(kDrawable), std::end(kDrawable), c,
                                      [](char32_t value, const CodeRange& r) { return value < r.first; });
    return it != std::begin(kDrawable) && c <= std::prev(it)->last;
}

}  // namespace ui_font
