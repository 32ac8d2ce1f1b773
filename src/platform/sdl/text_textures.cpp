// The text texture cache.
#include "platform/sdl/text_textures.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/text_bound.h"

namespace sdl {
namespace {
constexpr size_t kKeepAtLeast = 256;             // below this many nothing is dropped
constexpr unsigned long long kIdleFrames = 600;  // about ten seconds at 60 frames a second

int WrappedAlign(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// SDL_ttf 2.20 counts a newline as wide as a letter when it measures a line for wrapping, so a line that
// just fits would lose its last word to a line of its own. Each paragraph is therefore wrapped on its
// own, and the paragraphs are stacked, aligned as the text is.
SDL_Surface* RenderParagraphs(TTF_Font* font, const std::string& text, int wrapWidth, engine::TextAlign align) {
    const SDL_Color white{255, 255, 255, 255};
    const Uint32 wrap = static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0);
    if (text.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, wrap);
    std::vector<SDL_Surface*> parts;  // nullptr: an empty line
    int width = 0, height = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        SDL_Surface* part = line.empty() ? nullptr : TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), white, wrap);
        parts.push_back(part);
        width = std::max(width, part ? part->w : 0);
        height += part ? part->h : TTF_FontLineSkip(font);
        start = end + 1;
    }
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                                 : nullptr;
    int y = 0;
    for (SDL_Surface* part : parts) {
        if (!part) {
            y += TTF_FontLineSkip(font);
            continue;
        }
        if (out) {
            int x = (width - part->w) / 2;
            if (align == engine::TextAlign::Left) x = 0;
            if (align == engine::TextAlign::Right) x = width - part->w;
            SDL_Rect at{x, y, part->w, part->h};
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);  // paragraphs never overlap: copy them as they are
            SDL_BlitSurface(part, nullptr, out, &at);
        }
        y += part->h;
        SDL_FreeSurface(part);
    }
    return out;
}
}  // namespace

TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_)
        if (entry.value.texture) SDL_DestroyTexture(entry.value.texture);
}

TextTexture TextTextures::Get(const std::string& text, const std::string& font, int pixelSize, bool bold, int wrapWidth,
                              engine::TextAlign align, int boxHeight) {
    Key key{text, font, pixelSize, bold, wrapWidth, static_cast<int>(align), boxHeight};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (most_ > 0 && buildsThisFrame_ >= most_) {
            heldBack_ = true;
            return {};
        }
        ++buildsThisFrame_;
        TextTexture made;
        if (TTF_Font* f = fonts_.Get(font, pixelSize, bold)) {
            TTF_SetFontWrappedAlign(f, WrappedAlign(align));
            SDL_Surface* s = RenderParagraphs(f, Visible(f, text, wrapWidth, boxHeight), wrapWidth, align);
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

std::string TextTextures::Visible(TTF_Font* font, const std::string& text, int wrapWidth, int boxHeight) const {
    // No text shows more than its box holds, nor more than a screenful: lines as wide as its box (or the
    // screen), as many as fit its height (or the screen's). The rest is cut with an ellipsis, so a huge
    // string costs no more than what shows.
    int screenWidth = 0, screenHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &screenWidth, &screenHeight) != 0) screenHeight = screenWidth = 4096;
    const int lineWidth = wrapWidth > 0 ? wrapWidth : screenWidth;
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int lines = boxHeight > 0 ? std::max(1, std::min(boxHeight, screenHeight) / lineSkip)
                                    : screenHeight / lineSkip + 1;
    return BoundText(font, text, lineWidth, lines);
}

void TextTextures::EndFrame() {
    buildsThisFrame_ = 0;
    heldBack_ = false;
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
