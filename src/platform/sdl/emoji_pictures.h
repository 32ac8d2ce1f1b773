// Pictures for "emoji:<hex codepoint>" sprite ids (for example "emoji:1F436", or "emoji:1F43B-200D-2744"
// for a sequence), drawn from the Noto Color Emoji font file, or cut from an atlas of them rendered
// ahead of time (a path ending in ".png", with its index beside it: see AtlasKey; the browser build
// ships the pictures it uses that way instead of the whole font). The font is opened by its file, not through
// font fallback, which would pick monochrome glyphs. Without the font (or the glyph) each picture is a
// lettered shape whose colour, form and letter follow from the codepoint, so different animals still
// look different; the missing font is reported once.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdl {

// The codepoints of an emoji sprite id, or nothing when the id is not one.
std::optional<std::vector<std::uint32_t>> ParseEmojiId(const std::string& id);
std::string EncodeUtf8(const std::vector<std::uint32_t>& codepoints);

enum class FallbackForm { Circle, Square, Diamond };

struct FallbackLook {
    SDL_Color colour;
    FallbackForm form;
    char letter;
};
FallbackLook FallbackLookFor(std::uint32_t codepoint);

class EmojiPictures {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The only size the colour bitmaps of Noto Color Emoji come in.
    static constexpr int kBitmapSize = 109;

    explicit EmojiPictures(std::string fontPath = kDefaultFontPath);
    ~EmojiPictures();
    EmojiPictures(const EmojiPictures&) = delete;
    EmojiPictures& operator=(const EmojiPictures&) = delete;

    // A new ARGB surface the caller frees; never nullptr for a parsed id (falls back to a lettered shape).
    SDL_Surface* Render(const std::vector<std::uint32_t>& codepoints);
    bool fontAvailable();
    // True when the atlas or the font holds this picture itself, so Render draws no lettered stand-in.
    bool HasPicture(const std::vector<std::uint32_t>& codepoints);

    // The atlas index names a picture by its codepoints in upper-case hex joined by '-' ("1F43B-200D-2744");
    // the index file (the atlas path plus ".txt") has one "<key> <x> <y> <w> <h>" line per picture.
    static std::string AtlasKey(const std::vector<std::uint32_t>& codepoints);

private:
    void OpenFont();
    void OpenAtlas();
    SDL_Surface* RenderFallback(std::uint32_t codepoint);

    std::string fontPath_;
    TTF_Font* font_ = nullptr;
    SDL_Surface* atlas_ = nullptr;
    std::map<std::string, SDL_Rect> atlasIndex_;
    bool tried_ = false;
    bool warnedGlyph_ = false;
};

}  // namespace sdl
