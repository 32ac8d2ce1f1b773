// The text texture cache.
#include "platform/sdl/text_textures.h"

#include <SDL_ttf.h>

namespace sdl {
namespace {
constexpr size_t kKeepAtLeast = 256;              // below this many nothing is dropped
constexpr unsigned long long kIdleFrames = 600;   // about ten seconds at 60 frames a second

int WrappedAlign(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_)
        if (entry.value.texture) SDL_DestroyTexture(entry.value.texture);
}

TextTexture TextTextures::Get(const std::string& text, const std::string& font, int pixelSize, bool bold, int wrapWidth,
                              engine::TextAlign align) {
    Key key{text, font, pixelSize, bold, wrapWidth, static_cast<int>(align)};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        TextTexture made;
        if (TTF_Font* f = fonts_.Get(font, pixelSize, bold)) {
            TTF_SetFontWrappedAlign(f, WrappedAlign(align));
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                            static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
            if (s) {
                made.texture = SDL_CreateTextureFromSurface(renderer_, s);
                made.width = s->w;
                made.height = s->h;
                SDL_FreeSurface(s);
                if (made.texture) {
                    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
                }
            }
        }
        ++builds_;
        it = entries_.emplace(key, Entry{made, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.value;
}

void TextTextures::EndFrame() {
    ++frame_;
    if (entries_.size() <= kKeepAtLeast) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            if (it->second.value.texture) SDL_DestroyTexture(it->second.value.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sdl
