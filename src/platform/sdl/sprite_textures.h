// Textures for sprite ids: "emoji:<hex>" pictures and "file:<path>" pictures, made when first drawn, at
// a few sizes as they are needed, so the screen shows a cleanly shrunk picture whatever the tile size;
// nothing is rebuilt from frame to frame. Only the sized copies are kept: the full-size picture is drawn
// (or read) again for a size not seen yet, and a size not drawn for a while is dropped once many are held.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/sdl/emoji_pictures.h"

namespace sdl {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // of the full-size picture, for keeping its shape
    int height = 0;
};

class SpriteTextures {
public:
    SpriteTextures(SDL_Renderer* renderer, std::string emojiFontPath);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture to draw the sprite with when it covers about pixelSize pixels on its longer side; a
    // texture of nullptr for an id that names no picture (reported once).
    SpriteTexture Get(const std::string& id, float pixelSize);
    bool Knows(const std::string& id) const;
    EmojiPictures& emoji() { return emoji_; }
    // Called once a frame: forgets sizes not drawn for a while.
    void EndFrame();
    // How many full-size pictures were made, how many textures were made from them, and how many are
    // held now, for tests of the caching.
    int pictureBuilds() const { return pictureBuilds_; }
    int textureBuilds() const { return textureBuilds_; }
    size_t texturesHeld() const { return textures_.size(); }
    // The size step a request for pixelSize is served at (the next of 16 x 2^(k/4) up, at most full size).
    static int SizeStep(float pixelSize, int fullSize);

private:
    struct Picture {
        int width = 0;  // of the full-size picture
        int height = 0;
        bool exists = false;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        unsigned long long lastUsed = 0;
    };
    // The full-size picture, new (the caller frees it), or nullptr when the id names none.
    SDL_Surface* MakePicture(const std::string& id);
    SDL_Texture* MakeTexture(SDL_Surface* full, int step);

    SDL_Renderer* renderer_;
    EmojiPictures emoji_;
    std::map<std::string, Picture> pictures_;  // what each id drawn so far names
    std::map<std::tuple<std::string, int>, Entry> textures_;
    std::set<std::string> warned_;
    unsigned long long frame_ = 0;
    int pictureBuilds_ = 0;
    int textureBuilds_ = 0;
};

}  // namespace sdl
