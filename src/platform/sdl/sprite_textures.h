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
#include <vector>

#include "platform/sdl/emoji_pictures.h"

namespace sdl {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // of the full-size picture, for keeping its shape
    int height = 0;
    SDL_FRect region{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture it covers, in texture coordinates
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

    // Shared pages: the sized pictures are packed side by side into a few large textures, with a block
    // of white that plain shapes are drawn with, so that a GPU draws a run of shapes and pictures (a
    // board of tiles) in one call. Pictures packed stay for the renderer's life (a game draws a few
    // dozen at a few sizes); one too large for a page keeps a texture of its own. Set before drawing.
    void UseSharedPages(bool shared) { shared_ = shared; }
    bool sharedPages() const { return shared_; }
    // The texture plain shapes are drawn with, and the texture coordinates of its white; nullptr without
    // shared pages, or when no page can be made.
    SDL_Texture* Solid(SDL_FPoint* texel);
    size_t pagesHeld() const { return pages_.size(); }
    static constexpr int kPageSize = 1024;  // four megabytes; a board's pictures at one size fill half of one

private:
    struct Picture {
        int width = 0;  // of the full-size picture
        int height = 0;
        bool exists = false;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        unsigned long long lastUsed = 0;
        SDL_FRect region{0.0f, 0.0f, 1.0f, 1.0f};
        bool shared = false;  // on a page, which owns the texture
    };
    // A shared page, filled in shelves: rows of pictures, each row as tall as its tallest.
    struct Page {
        SDL_Texture* texture = nullptr;
        int size = 0;
        int x = 0, y = 0, rowHeight = 0;  // where the next picture goes
    };
    // The full-size picture, new (the caller frees it), or nullptr when the id names none.
    SDL_Surface* MakePicture(const std::string& id);
    SDL_Texture* MakeTexture(SDL_Surface* full, int step);
    // The sized copy of a picture, new (the caller frees it), or nullptr.
    SDL_Surface* Sized(SDL_Surface* full, int step);
    // Packs a sized picture onto a page; false when it fits on none (nor on a new one).
    bool Pack(SDL_Surface* sized, Entry* entry);
    Page* NewPage();

    SDL_Renderer* renderer_;
    EmojiPictures emoji_;
    std::map<std::string, Picture> pictures_;  // what each id drawn so far names
    std::map<std::tuple<std::string, int>, Entry> textures_;
    std::set<std::string> warned_;
    unsigned long long frame_ = 0;
    int pictureBuilds_ = 0;
    int textureBuilds_ = 0;
    bool shared_ = false;
    bool pageFailed_ = false;
    std::vector<Page> pages_;
};

}  // namespace sdl
