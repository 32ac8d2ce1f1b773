// Sprite pictures and their sized copies.
#include "platform/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/surface_scaler.h"

namespace sdl {
namespace {
// Keeps sprite pictures as textures, keyed by id and size step. Get records an id's full size on
// first request, rounds the wanted size up to a step and looks for a texture there. On a miss the
// full picture is made again if need be, shrunk, then packed onto a shared page or given its own
// texture. Pages own the textures their entries point to; other entries own theirs. Get stamps
// each entry with the frame counter that EndFrame advances and uses to drop idle ones.
constexpr size_t kKeepAtLeast = 64;              // below this many textures nothing is dropped
constexpr unsigned long long kIdleFrames = 600;  // about ten seconds at 60 frames a second
}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::string emojiFontPath)
    : renderer_(renderer), emoji_(std::move(emojiFontPath)) {}

// Several entries can point to one page's texture, so shared ones are skipped here and each page
// is destroyed once. This has to run while the renderer lives, since destroying an SDL renderer
// frees its textures too.
SpriteTextures::~SpriteTextures() {
    for (auto& [key, entry] : textures_)
        if (entry.texture && !entry.shared) SDL_DestroyTexture(entry.texture);
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

int SpriteTextures::SizeStep(float pixelSize, int fullSize) {
    if (pixelSize >= static_cast<float>(fullSize)) return fullSize;
    // A request for 50 of a 136-pixel picture climbs 16, 19.03, 22.6 and so on to 53.8, and gives
    // 54. Anything up to 16 gives 16, or the full size if that is smaller.
    float step = 16.0f;
    while (step < pixelSize) step *= 1.18920712f;  // 2^(1/4): at most a fifth larger than needed
    return std::min(fullSize, static_cast<int>(std::ceil(step)));
}

// Reads only what Get has recorded and loads nothing, so an id not requested yet gives false.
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
    // insert reports true only the first time an id is added, which keeps the warning to one per
    // id.
    if (!surface && warned_.insert(id).second) engine::Log::Warning("No picture for the sprite " + id);
    return surface;
}

SDL_Surface* SpriteTextures::Sized(SDL_Surface* full, int step) {
    const int longer = std::max(full->w, full->h);
    if (step >= longer) {
        ++full->refcount;  // the full picture itself, freed by the caller like a copy
        return full;
    }
    // The longer side becomes step and the other follows in proportion: 200x100 at step 54 gives
    // 54x27. A very thin picture, such as 300x2, would round to a height of 0, hence the minimum
    // of 1.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(full->w) * step / longer)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(full->h) * step / longer)));
    return ScaleSurfaceArea(full, w, h);
}

namespace {
// Transparent pixels around each picture on a page, so that filtering at a picture's edge reads no
// neighbour's colour; the white block's middle is far from its edge for the same reason.
constexpr int kGap = 2;
constexpr int kWhite = 8;
}  // namespace

SpriteTextures::Page* SpriteTextures::NewPage() {
    // One failed creation is remembered, so later pictures go straight to textures of their own.
    if (pageFailed_) return nullptr;
    SDL_RendererInfo info{};
    int size = kPageSize;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        size = std::min({size, info.max_texture_width, info.max_texture_height});
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) {
        engine::Log::Warning(std::string("Pictures drawn one texture each: no shared page (") + SDL_GetError() + ")");
        pageFailed_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A new texture holds nothing defined: cleared to transparent a strip at a time, a block of white
    // in its corner.
    constexpr int kStrip = 64;
    std::vector<Uint32> clear(static_cast<size_t>(size) * kStrip, 0u);
    for (int y = 0; y < size; y += kStrip) {
        const SDL_Rect strip{0, y, size, std::min(kStrip, size - y)};
        SDL_UpdateTexture(texture, &strip, clear.data(), size * 4);
    }
    // The strip buffer is reused: its first 64 values, read with a pitch of 8 pixels, form the
    // white square.
    std::fill(clear.begin(), clear.begin() + kWhite * kWhite, 0xFFFFFFFFu);
    const SDL_Rect white{0, 0, kWhite, kWhite};
    SDL_UpdateTexture(texture, &white, clear.data(), kWhite * 4);
    // Packing starts right of the white block, at x = 10, and the row height starts at 8 so that
    // the next shelf begins below it. The pointer returned holds only until another page is added,
    // as the vector may move its pages.
    pages_.push_back(Page{texture, size, kWhite + kGap, 0, kWhite});
    return &pages_.back();
}

SDL_Texture* SpriteTextures::Solid(SDL_FPoint* texel) {
    if (!shared_) return nullptr;
    if (pages_.empty() && !NewPage()) return nullptr;
    // The middle of the block is 4 pixels in, so on a 1024 page both coordinates are 4/1024. The
    // first page serves for good, since pages are not dropped before the destructor.
    const float size = static_cast<float>(pages_.front().size);
    *texel = {kWhite * 0.5f / size, kWhite * 0.5f / size};
    return pages_.front().texture;
}

// Tries the newest page, then a fresh one; older pages are not revisited. The entry is filled in
// only after the upload succeeds, so on false it still has no texture and Get can fall back to
// MakeTexture.
bool SpriteTextures::Pack(SDL_Surface* sized, Entry* entry) {
    const int w = sized->w + kGap, h = sized->h + kGap;
    auto place = [&](Page& page) {
        if (page.x + w > page.size) {  // the next shelf
            page.y += page.rowHeight;
            page.x = 0;
            page.rowHeight = 0;
        }
        if (w > page.size || page.y + h > page.size) return false;
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!pixels) return false;
        const SDL_Rect at{page.x, page.y, sized->w, sized->h};
        const bool ok = SDL_UpdateTexture(page.texture, &at, pixels->pixels, pixels->pitch) == 0;
        SDL_FreeSurface(pixels);
        if (!ok) return false;
        const float size = static_cast<float>(page.size);
        entry->texture = page.texture;
        // Pixels become fractions of the page: a 54x54 picture at (10, 0) on a 1024 page gets x =
        // 0.0098 and a width of 0.0527.
        entry->region = {static_cast<float>(at.x) / size, static_cast<float>(at.y) / size,
                         static_cast<float>(at.w) / size, static_cast<float>(at.h) / size};
        entry->shared = true;
        page.x += w;
        page.rowHeight = std::max(page.rowHeight, h);
        return true;
    };
    if (!pages_.empty() && place(pages_.back())) return true;
    Page* fresh = NewPage();
    return fresh && place(*fresh);
}

SDL_Texture* SpriteTextures::MakeTexture(SDL_Surface* full, int step) {
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* sized = Sized(full, step)) {
        texture = SDL_CreateTextureFromSurface(renderer_, sized);
        SDL_FreeSurface(sized);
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
    if (known == pictures_.end()) {
        full = MakePicture(id);
        // A failure is stored as well, with exists false, so a bad id is not loaded again on every
        // draw.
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
        // The full picture is already at hand only when this call was the first for the id.
        if (!full) full = MakePicture(id);
        Entry entry{nullptr, frame_};
        if (full && shared_) {
            if (SDL_Surface* sized = Sized(full, step)) {
                if (Pack(sized, &entry)) ++textureBuilds_;
                SDL_FreeSurface(sized);
            }
        }
        if (full && !entry.texture) entry.texture = MakeTexture(full, step);
        // Stored even without a texture, so a failed build is not repeated each frame.
        it = textures_.emplace(key, entry).first;
    }
    if (full) SDL_FreeSurface(full);
    it->second.lastUsed = frame_;
    return {it->second.texture, picture.width, picture.height, it->second.region};
}

void SpriteTextures::EndFrame() {
    ++frame_;
    if (textures_.size() <= kKeepAtLeast) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An entry last used in frame 100 survives until the counter reaches 701. Shared entries
        // stay, because their page space is not reused and dropping them would pack the same
        // picture again.
        if (frame_ - it->second.lastUsed > kIdleFrames && !it->second.shared) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sdl
