// Cached textures of texts, one per string, font, pixel size, wrap width and alignment. Texts are drawn
// white and tinted when drawn, so a colour or fade animation reuses the same texture. Entries unused for
// a while are dropped, so a ticking counter does not pile up textures.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/widgets/text.h"
#include "platform/sdl/font_library.h"

namespace sdl {

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextTextures {
public:
    TextTextures(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // wrapWidth in pixels (0: lines break only at newlines). boxHeight in pixels: no more lines are drawn
    // than it holds (at least one), the last one cut with an ellipsis; 0: as many as the screen holds.
    TextTexture Get(const std::string& text, const std::string& font, int pixelSize, bool bold, int wrapWidth,
                    engine::TextAlign align, int boxHeight = 0);
    // Called once a frame: forgets textures not drawn for a while.
    void EndFrame();
    // At most this many new textures a frame (0: no limit): a text past it is not drawn this frame, and
    // heldBack says so until EndFrame. The browser's first frames, under its loading screen, spread the
    // start page's labels over a few of them rather than stall one.
    void LimitBuildsPerFrame(int most) { most_ = most; }
    bool heldBack() const { return heldBack_; }
    size_t size() const { return entries_.size(); }
    int builds() const { return builds_; }

private:
    using Key = std::tuple<std::string, std::string, int, bool, int, int, int>;
    // The part of text that can show in its box, and on the screen, at most.
    std::string Visible(TTF_Font* font, const std::string& text, int wrapWidth, int boxHeight) const;
    struct Entry {
        TextTexture value;
        unsigned long long lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<Key, Entry> entries_;
    unsigned long long frame_ = 0;
    int builds_ = 0;
    int most_ = 0;
    int buildsThisFrame_ = 0;
    bool heldBack_ = false;
};

}  // namespace sdl
