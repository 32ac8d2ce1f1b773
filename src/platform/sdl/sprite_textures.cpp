// Sprite pictures and their sized copies.
#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/surface_scaler.h"

namespace sdl {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::string emojiFontPath)
    : renderer_(renderer), emoji_(std::move(emojiFontPath)) {}

SpriteTextures::~SpriteTextures() {
    for (auto& [key, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [id, surface] : bases_)
        if (surface) SDL_FreeSurface(surface);
}

int SpriteTextures::SizeStep(float pixelSize, int fullSize) {
    if (pixelSize >= static_cast<float>(fullSize)) return fullSize;
    float step = 16.0f;
    while (step < pixelSize) step *= 1.18920712f;  // 2^(1/4): at most a fifth larger than needed
    return std::min(fullSize, static_cast<int>(std::ceil(step)));
}

bool SpriteTextures::Knows(const std::string& id) const {
    auto it = bases_.find(id);
    return it != bases_.end() && it->second;
}

SDL_Surface* SpriteTextures::Base(const std::string& id) {
    auto it = bases_.find(id);
    if (it != bases_.end()) return it->second;
    SDL_Surface* surface = nullptr;
    if (auto cps = ParseEmojiId(id)) {
        surface = emoji_.Render(*cps);
    } else if (id.rfind("file:", 0) == 0) {
        if (SDL_Surface* loaded = IMG_Load(id.substr(5).c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    if (!surface && warned_.insert(id).second) engine::Log::Warning("No picture for the sprite " + id);
    bases_[id] = surface;
    return surface;
}

SpriteTexture SpriteTextures::Get(const std::string& id, float pixelSize) {
    SDL_Surface* base = Base(id);
    if (!base) return {};
    const int full = std::max(base->w, base->h);
    const int step = SizeStep(pixelSize, full);
    auto key = std::make_tuple(id, step);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        SDL_Texture* texture = nullptr;
        if (step >= full) {
            texture = SDL_CreateTextureFromSurface(renderer_, base);
        } else {
            int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(base->w) * step / full)));
            int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(base->h) * step / full)));
            if (SDL_Surface* small = ScaleSurfaceArea(base, w, h)) {
                texture = SDL_CreateTextureFromSurface(renderer_, small);
                SDL_FreeSurface(small);
            }
        }
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        it = textures_.emplace(key, texture).first;
    }
    return {it->second, base->w, base->h};
}

}  // namespace sdl
