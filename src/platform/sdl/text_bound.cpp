// Cutting a text down to what a box of lines can show.
#include "platform/sdl/text_bound.h"

#include <algorithm>

namespace sdl {
namespace {

// Where the UTF-8 character after the one starting at byte i begins.
size_t NextCharacter(const std::string& text, size_t i) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Where the character before byte i begins.
size_t PreviousCharacter(const std::string& text, size_t i) {
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

// The byte just past the first `count` characters from `from`, stopping at `end`.
size_t Advance(const std::string& text, size_t from, size_t end, size_t count) {
    while (count-- > 0 && from < end) from = NextCharacter(text, from);
    return std::min(from, end);
}

int Width(TTF_Font* font, const std::string& text) {
    int width = 0;
    return TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 ? width : 0;
}

}  // namespace

std::string BoundText(TTF_Font* font, const std::string& text, int lineWidth, int maxLines) {
    lineWidth = std::max(lineWidth, 1);
    maxLines = std::max(maxLines, 1);
    // No glyph of a text font is narrower than an eighth of its height, so no line holds more letters.
    const size_t mostPerLine = static_cast<size_t>(lineWidth / std::max(1, TTF_FontHeight(font) / 8)) + 1;
    size_t at = 0;
    for (int line = 0; line < maxLines; ++line) {
        if (at >= text.size()) return text;
        size_t paragraphEnd = text.find('\n', at);
        if (paragraphEnd == std::string::npos) paragraphEnd = text.size();
        const size_t pieceEnd = Advance(text, at, paragraphEnd, mostPerLine);
        int extent = 0, count = 0;
        const std::string piece = text.substr(at, pieceEnd - at);
        if (TTF_MeasureUTF8(font, piece.c_str(), lineWidth, &extent, &count) != 0) count = 0;
        const size_t lineEnd = Advance(text, at, pieceEnd, static_cast<size_t>(std::max(count, 1)));
        if (line + 1 == maxLines && lineEnd < text.size()) {
            // The last line that shows: it ends in an ellipsis, dropping letters until both fit.
            const std::string ellipsis = TTF_GlyphIsProvided32(font, 0x2026) ? "\u2026" : "...";
            size_t cut = lineEnd;
            while (cut > at && Width(font, text.substr(at, cut - at) + ellipsis) > lineWidth)
                cut = PreviousCharacter(text, cut);
            return text.substr(0, cut) + ellipsis;
        }
        at = lineEnd < paragraphEnd ? lineEnd : paragraphEnd + 1;
    }
    return text;
}

}  // namespace sdl
