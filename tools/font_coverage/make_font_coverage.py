#!/usr/bin/python3
"""Writes src/common/ui_font_coverage.h: the characters the UI font draws in every build.

A character is drawable when both faces of Comfortaa (regular and bold) hold a glyph for it and the
browser build's subset (the unicodes= line of scripts/web) keeps it. Run it again after changing either:

    /usr/bin/python3 tools/font_coverage/make_font_coverage.py
"""
import pathlib
import re

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
FACES = [f"/usr/share/fonts/truetype/comfortaa/Comfortaa-{face}.ttf" for face in ("Regular", "Bold")]


def web_subset():
    line = re.search(r'^unicodes="([^"]+)"', (ROOT / "scripts/web").read_text(), re.M).group(1)
    kept = set()
    for part in line.split(","):
        first, _, last = part.removeprefix("U+").partition("-")
        kept.update(range(int(first, 16), int(last or first, 16) + 1))
    return kept


def ranges(points):
    out = []
    for p in sorted(points):
        if out and out[-1][1] == p - 1:
            out[-1][1] = p
        else:
            out.append([p, p])
    return out


def main():
    drawable = web_subset()
    for face in FACES:
        drawable &= set(TTFont(face).getBestCmap())
    rows = "\n".join(f"    {{0x{a:04X}, 0x{b:04X}}}," for a, b in ranges(drawable))
    header = f"""// The characters the UI font (Comfortaa, regular and bold) draws in every build: both faces hold a
// glyph for each, and the browser build's subset of the font keeps it. Made by
// tools/font_coverage/make_font_coverage.py from the font files and scripts/web; do not edit by hand.
#pragma once

#include <algorithm>
#include <iterator>

namespace ui_font {{

struct CodeRange {{
    char32_t first;
    char32_t last;
}};

// clang-format off
inline constexpr CodeRange kDrawable[] = {{
{rows}
}};
// clang-format on

// Whether the UI font draws the character.
constexpr bool Draws(char32_t c) {{
    const auto* it = std::upper_bound(std::begin(kDrawable), std::end(kDrawable), c,
                                      [](char32_t value, const CodeRange& r) {{ return value < r.first; }});
    return it != std::begin(kDrawable) && c <= std::prev(it)->last;
}}

}}  // namespace ui_font
"""
    (ROOT / "src/common/ui_font_coverage.h").write_text(header)


if __name__ == "__main__":
    main()
