// Emoji rendering and the lettered fallback shapes.
#include "platform/sdl/emoji_pictures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "platform/sdl/font_library.h"

namespace sdl {
namespace {
// Turns an emoji id into a picture: ParseEmojiId yields codepoints, and Render looks for them in
// the atlas, then in the font, and finally draws a coloured shape with a letter. The atlas or font
// is opened on first need by OpenFont, which both queries and Render call, and the outcome is kept
// for the object's life. Every surface Render returns is a new one, separate from the atlas it may
// have been cut from.
constexpr int kFallbackSize = 128;

// Twelve colours far enough apart to tell apart at a glance.
const SDL_Color kFallbackColours[12] = {
    {230, 57, 70, 255},  {244, 162, 97, 255}, {233, 196, 106, 255}, {42, 157, 143, 255},
    {38, 70, 83, 255},   {131, 56, 236, 255}, {58, 134, 255, 255},  {255, 0, 110, 255},
    {106, 153, 78, 255}, {141, 85, 36, 255},  {0, 180, 216, 255},   {90, 90, 90, 255},
};

bool Inside(FallbackForm form, float x, float y) {
    // x, y in -1..1
    switch (form) {
        case FallbackForm::Circle: return x * x + y * y <= 0.86f;
        case FallbackForm::Square: return std::fabs(x) <= 0.8f && std::fabs(y) <= 0.8f;
        case FallbackForm::Diamond: return std::fabs(x) + std::fabs(y) <= 0.98f;
    }
    return false;
}
}  // namespace

std::optional<std::vector<std::uint32_t>> ParseEmojiId(const std::string& id) {
    const std::string prefix = "emoji:";
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The bare prefix with no codepoint is refused too.
    if (id.rfind(prefix, 0) != 0 || id.size() == prefix.size()) return std::nullopt;
    std::vector<std::uint32_t> out;
    size_t pos = prefix.size();
    // The bound includes the end so that a trailing dash is caught: in "emoji:1F436-" pos becomes
    // 12, the length, the part is empty and the id is refused.
    while (pos <= id.size()) {
        size_t dash = id.find('-', pos);
        std::string part = id.substr(pos, dash == std::string::npos ? std::string::npos : dash - pos);
        // The digits are checked first because strtoul would also take blanks, a sign or "0x". Six
        // digits at most keep the value well within 32 bits.
        if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        auto cp = static_cast<std::uint32_t>(std::strtoul(part.c_str(), nullptr, 16));
        // Zero would end the C string handed to SDL_ttf early, and surrogates and values past
        // 0x10FFFF are not characters UTF-8 may encode.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        out.push_back(cp);
        if (dash == std::string::npos) break;
        pos = dash + 1;
    }
    return out;
}

// The lead byte tells the length and each later byte carries six bits: U+1F436 becomes F0 9F 90
// B6. Values are not checked here; ParseEmojiId has done that for ids.
std::string EncodeUtf8(const std::vector<std::uint32_t>& cps) {
    std::string s;
    for (std::uint32_t cp : cps) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return s;
}

FallbackLook FallbackLookFor(std::uint32_t cp) {
    // Number the two animal blocks of Unicode (U+1F400..1F43F and U+1F980..1F9FF) 0..191; colour
    // (period 12), form (period 36) and letter (period 26) together only repeat after 468, so no two
    // animals of those blocks look alike. Anything else still gets a steady look from its codepoint.
    std::uint32_t index = cp % 192;
    if (cp >= 0x1F400 && cp <= 0x1F43F) index = cp - 0x1F400;
    if (cp >= 0x1F980 && cp <= 0x1F9FF) index = 64 + (cp - 0x1F980);
    // For U+1F436 the index is 54: colour 54 % 12 = 6, form (54 / 12) % 3 = 1, a square, and
    // letter 54 % 26 = 2, a 'C'.
    return {kFallbackColours[index % 12], static_cast<FallbackForm>((index / 12) % 3),
            static_cast<char>('A' + index % 26)};
}

EmojiPictures::EmojiPictures(std::string fontPath) : fontPath_(std::move(fontPath)) {}

EmojiPictures::~EmojiPictures() {
    if (font_) TTF_CloseFont(font_);
    if (atlas_) SDL_FreeSurface(atlas_);
}

std::string EmojiPictures::AtlasKey(const std::vector<std::uint32_t>& codepoints) {
    std::string key;
    for (std::uint32_t cp : codepoints) {
        char part[12];
        std::snprintf(part, sizeof part, "%s%X", key.empty() ? "" : "-", static_cast<unsigned>(cp));
        key += part;
    }
    return key;
}

void EmojiPictures::OpenAtlas() {
    if (SDL_Surface* loaded = IMG_Load(fontPath_.c_str())) {
        // A single known pixel format lets Render copy pieces into its ARGB surfaces without
        // conversion.
        atlas_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    std::ifstream index(fontPath_ + ".txt");
    std::string line;
    while (atlas_ && std::getline(index, line)) {
        std::istringstream fields(line);
        std::string key;
        SDL_Rect r{0, 0, 0, 0};
        if (!(fields >> key >> r.x >> r.y >> r.w >> r.h)) continue;
        // A rectangle reaching outside the atlas is skipped, so its picture counts as absent
        // instead of being cut short. If a key comes twice, the later valid line wins.
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > atlas_->w || r.y + r.h > atlas_->h) continue;
        atlasIndex_[key] = r;
    }
    if (!atlas_ || atlasIndex_.empty())
        engine::Log::Warning("Emoji atlas " + fontPath_ +
                             " could not be read; tile pictures are drawn as lettered shapes");
}

void EmojiPictures::OpenFont() {
    if (tried_) return;
    // Set before the attempt, so a failure is neither retried nor reported again at the next
    // picture.
    tried_ = true;
    const std::string atlasSuffix = ".png";
    // The length test comes first because the subtraction in the next line would wrap around for a
    // path shorter than the suffix.
    if (fontPath_.size() > atlasSuffix.size() &&
        fontPath_.compare(fontPath_.size() - atlasSuffix.size(), atlasSuffix.size(), atlasSuffix) == 0) {
        OpenAtlas();
        return;
    }
    font_ = TTF_OpenFont(fontPath_.c_str(), kBitmapSize);
    if (!font_)
        engine::Log::Warning("Emoji font " + fontPath_ +
                             " could not be opened; tile pictures are drawn as lettered shapes");
}

bool EmojiPictures::fontAvailable() {
    OpenFont();
    return font_ != nullptr || !atlasIndex_.empty();
}

bool EmojiPictures::HasPicture(const std::vector<std::uint32_t>& codepoints) {
    if (codepoints.empty()) return false;
    OpenFont();
    if (atlas_ && atlasIndex_.count(AtlasKey(codepoints))) return true;
    return font_ && TTF_GlyphIsProvided32(font_, codepoints.front());
}

SDL_Surface* EmojiPictures::Render(const std::vector<std::uint32_t>& codepoints) {
    // Codepoint 0 gives index 0: the first colour, a circle and the letter 'A'.
    if (codepoints.empty()) return RenderFallback(0);
    OpenFont();
    if (atlas_) {
        auto it = atlasIndex_.find(AtlasKey(codepoints));
        if (it != atlasIndex_.end()) {
            SDL_Rect from = it->second;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (s) {
                // Blending onto the blank surface would scale colours by their alpha, so white at
                // half alpha would turn grey and soft edges would darken.
                SDL_SetSurfaceBlendMode(atlas_, SDL_BLENDMODE_NONE);  // copied as it is, alpha included
                SDL_BlitSurface(atlas_, &from, s, nullptr);
                return s;
            }
        }
    }
    // The atlas must hold the whole sequence under its key, whereas the font is asked about the
    // first codepoint only.
    if (font_ && TTF_GlyphIsProvided32(font_, codepoints.front())) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font_, EncodeUtf8(codepoints).c_str(), SDL_Color{255, 255, 255, 255});
        // SDL_ttf keeps every glyph it drew in a cache of its own, which for colour emoji is a second
        // full-size copy of each picture; setting the size again empties it.
        TTF_SetFontSize(font_, kBitmapSize);
        if (s) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) return argb;
        }
    }
    // Warns once per object, and only when a source did open; if none did, OpenFont or OpenAtlas
    // has already reported it.
    if ((font_ || !atlasIndex_.empty()) && !warnedGlyph_) {
        warnedGlyph_ = true;
        engine::Log::Warning(std::string("The emoji ") + (font_ ? "font" : "atlas") +
                             " has no picture for some tiles; they are drawn as lettered shapes");
    }
    return RenderFallback(codepoints.front());
}

SDL_Surface* EmojiPictures::RenderFallback(std::uint32_t codepoint) {
    const FallbackLook look = FallbackLookFor(codepoint);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kFallbackSize, kFallbackSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    // 4 x 4 samples a pixel give the shape a smooth rim.
    for (int y = 0; y < kFallbackSize; ++y) {
        // The pitch counts bytes and may exceed the width times four, so the row is found in bytes
        // before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < kFallbackSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Takes the centre of each sub-square and maps it to -1..1: the first sample
                    // of column 0 is 0.125 / 128 * 2 - 1, about -0.998, and the last of column 127
                    // is about 0.998, so the shape sits centred.
                    float fx = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / kFallbackSize * 2.0f -
                               1.0f;
                    float fy = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / kFallbackSize * 2.0f -
                               1.0f;
                    if (Inside(look.form, fx, fy)) ++hits;
                }
            // Coverage becomes alpha: 16 hits give 255, 8 give 127, none gives 0. The colour stays
            // at full strength in rim pixels, as alpha is not multiplied in.
            Uint32 a = static_cast<Uint32>(hits * 255 / 16);
            row[x] = (a << 24) | (Uint32{look.colour.r} << 16) | (Uint32{look.colour.g} << 8) | look.colour.b;
        }
    }
    SDL_UnlockSurface(s);
    TTF_Font* font = TTF_OpenFont(FontLibrary::kDejaVuBold, 64);
    // Without this font the shape is still returned, only with no letter on it.
    if (font) {
        const char text[2] = {look.letter, 0};
        if (SDL_Surface* letter = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255})) {
            SDL_Rect at{(kFallbackSize - letter->w) / 2, (kFallbackSize - letter->h) / 2, letter->w, letter->h};
            // Blending leaves the shape visible around the glyph; a plain copy would replace it
            // with the letter surface's transparent background.
            SDL_SetSurfaceBlendMode(letter, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(letter, nullptr, s, &at);
            SDL_FreeSurface(letter);
        }
        TTF_CloseFont(font);
    }
    return s;
}

}  // namespace sdl
