// Sprite pictures and their sized copies.
#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/surface_scaler.h"

namespace sdl {
namespace {
constexpr size_t kKeepAtLeast = 64;              // below this many textures nothing is dropped
constexpr unsigned long long kIdleFrames = 600;  // about ten seconds at 60 frames a second
}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::string emojiFontPath)
    : renderer_(renderer), emoji_(std::move(emojiFontPath)) {}

SpriteTextures::~SpriteTextures() {
    // An entry may hold a null texture, because Get also remembers sizes whose texture could not
    // be made.
    for (auto& [key, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

// A request for 100 pixels from a picture of 136 passes 90.5 and stops at 107.6, so it is served
// at 108. Rounding to steps lets nearby sizes share one texture, and nothing is made larger than
// the picture itself.
int SpriteTextures::SizeStep(float pixelSize, int fullSize) {
    if (pixelSize >= static_cast<float>(fullSize)) return fullSize;
    float step = 16.0f;
    while (step < pixelSize) step *= 1.18920712f;  // 2^(1/4): at most a fifth larger than needed
    return std::min(fullSize, static_cast<int>(std::ceil(step)));
}

// Answers only from what Get has already looked up: an id not requested yet gives false, and
// nothing is loaded to find out.
bool SpriteTextures::Knows(const std::string& id) const {
    auto it = pictures_.find(id);
    return it != pictures_.end() && it->second.exists;
}

SDL_Surface* SpriteTextures::MakePicture(const std::string& id) {
    SDL_Surface* surface = nullptr;
    if (auto cps = ParseEmojiId(id)) {
        surface = emoji_.Render(*cps);
    } else if (id.rfind("file:", 0) == 0) {
        if (SDL_Surface* loaded = IMG_Load(id.substr(5).c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    if (surface) ++pictureBuilds_;
    // The insert succeeds only the first time an id fails, which limits the warning to one per id.
    if (!surface && warned_.insert(id).second) engine::Log::Warning("No picture for the sprite " + id);
    return surface;
}

SDL_Texture* SpriteTextures::MakeTexture(SDL_Surface* full, int step) {
    const int longer = std::max(full->w, full->h);
    SDL_Texture* texture = nullptr;
    if (step >= longer) {
        texture = SDL_CreateTextureFromSurface(renderer_, full);
    } else {
        // The longer side becomes the step and the other follows in proportion: 200 by 100 at step
        // 108 gives 108 by 54. A very thin picture still keeps at least one pixel.
        int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(full->w) * step / longer)));
        int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(full->h) * step / longer)));
        if (SDL_Surface* small = ScaleSurfaceArea(full, w, h)) {
            texture = SDL_CreateTextureFromSurface(renderer_, small);
            SDL_FreeSurface(small);
        }
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    ++textureBuilds_;
    return texture;
}

SpriteTexture SpriteTextures::Get(const std::string& id, float pixelSize) {
    SDL_Surface* full = nullptr;
    auto known = pictures_.find(id);
    // The first request for an id has to make the picture to learn its size, and full is kept for
    // the texture below so it is not made twice. A missing picture is recorded too, so later
    // requests return at once.
    if (known == pictures_.end()) {
        full = MakePicture(id);
        Picture picture;
        if (full) picture = {full->w, full->h, true};
        known = pictures_.emplace(id, picture).first;
    }
    const Picture& picture = known->second;
    if (!picture.exists) return {};
    const int step = SizeStep(pixelSize, std::max(picture.width, picture.height));
    auto key = std::make_tuple(id, step);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // Reached with full still null when the id is known but this size is new, or was dropped
        // by EndFrame.
        if (!full) full = MakePicture(id);
        it = textures_.emplace(key, Entry{full ? MakeTexture(full, step) : nullptr, frame_}).first;
    }
    if (full) SDL_FreeSurface(full);
    it->second.lastUsed = frame_;
    return {it->second.texture, picture.width, picture.height};
}

void SpriteTextures::EndFrame() {
    ++frame_;
    if (textures_.size() <= kKeepAtLeast) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture last drawn in frame 100 goes when the counter reaches 701. Its entry in
        // pictures_ stays, so Get can still work out the step and build the texture again.
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sdl
