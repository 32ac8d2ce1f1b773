// Textures for sprite ids: "emoji:<hex>" pictures and "file:<path>" pictures. Each picture is made once
// (its full-size surface is kept) and copies at a few sizes are made as they are needed, so the screen
// shows a cleanly shrunk picture whatever the tile size; nothing is rebuilt from frame to frame.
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
    // How many pictures were made and how many textures were made from them, for tests of the caching.
    int pictureBuilds() const { return static_cast<int>(bases_.size()); }
    int textureBuilds() const { return static_cast<int>(textures_.size()); }
    // The size step a request for pixelSize is served at (the next of 16 x 2^(k/4) up, at most full size).
    static int SizeStep(float pixelSize, int fullSize);

private:
    SDL_Surface* Base(const std::string& id);

    SDL_Renderer* renderer_;
    EmojiPictures emoji_;
    std::map<std::string, SDL_Surface*> bases_;  // nullptr: the id names nothing
    std::map<std::tuple<std::string, int>, SDL_Texture*> textures_;
    std::set<std::string> warned_;
};

}  // namespace sdl
