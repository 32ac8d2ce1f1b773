// Renders emoji pictures from the colour emoji font into one atlas PNG and its index, so the browser
// build ships only the pictures it draws, not the whole font: the tile pictures of a file like
// data/tile_pictures.json, every icon of the game's icon list (common/icon_pictures.h), and any id given.
//   emoji_atlas OUT.png [--font FILE] [--tiles FILE] [ID...]   (ID: codepoints in hex joined by '-', e.g. 1F415)
// Writes OUT.png and OUT.png.txt ("<id> <x> <y> <w> <h>" a line). Fails when the font is missing, so a
// build never ships lettered stand-ins by accident.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/scene/tile_pictures.h"
#include "common/icon_pictures.h"
#include "platform/sdl/emoji_pictures.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: emoji_atlas OUT.png [--font FILE] [--tiles FILE] [ID...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string font = sdl::EmojiPictures::kDefaultFontPath;
    std::vector<std::string> ids;
    for (const IconPicture& icon : kIconPictures) ids.push_back(IconSprite(icon.icon));
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--font" || arg == "--tiles") && i + 1 == argc) {
            std::fprintf(stderr, "emoji_atlas: %s needs a file\n", arg.c_str());
            return 2;
        }
        if (arg == "--font") {
            font = argv[++i];
        } else if (arg == "--tiles") {
            scene::TilePictures tiles = scene::LoadTilePictures(argv[++i]);
            if (!tiles.error.empty()) {
                std::fprintf(stderr, "emoji_atlas: %s\n", tiles.error.c_str());
                return 2;
            }
            for (const engine::SpriteRef& tile : tiles.sprites) ids.push_back(tile->id);
        } else {
            ids.push_back("emoji:" + arg);
        }
    }
    std::vector<std::vector<std::uint32_t>> pictures;
    for (const std::string& id : ids) {
        auto cps = sdl::ParseEmojiId(id);
        if (!cps) {
            std::fprintf(stderr, "emoji_atlas: %s is not an emoji id\n", id.c_str());
            return 2;
        }
        if (std::find(pictures.begin(), pictures.end(), *cps) == pictures.end()) pictures.push_back(*cps);
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "emoji_atlas: SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        sdl::EmojiPictures emoji(font);
        if (!emoji.fontAvailable()) {
            std::fprintf(stderr, "emoji_atlas: the emoji font %s could not be opened\n", font.c_str());
            status = 1;
        }
        std::vector<SDL_Surface*> rendered;
        int cellW = 1, cellH = 1;
        for (const auto& cps : pictures) {
            if (status == 0 && !emoji.HasPicture(cps)) {
                std::fprintf(stderr, "emoji_atlas: the emoji font has no picture for %s\n",
                             sdl::EmojiPictures::AtlasKey(cps).c_str());
                status = 1;
            }
            SDL_Surface* s = status == 0 ? emoji.Render(cps) : nullptr;
            if (!s) status = 1;
            rendered.push_back(s);
            if (s) {
                cellW = std::max(cellW, s->w);
                cellH = std::max(cellH, s->h);
            }
        }
        const int count = static_cast<int>(rendered.size());
        const int columns = std::max(1, std::min(count, 8));
        const int rows = std::max(1, (count + columns - 1) / columns);
        SDL_Surface* atlas = status == 0 ? SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32,
                                                                          SDL_PIXELFORMAT_ARGB8888)
                                         : nullptr;
        std::ofstream index(out + ".txt");
        if (atlas) {
            SDL_FillRect(atlas, nullptr, 0);
            for (int i = 0; i < count; ++i) {
                SDL_Rect at{(i % columns) * cellW, (i / columns) * cellH, rendered[static_cast<size_t>(i)]->w,
                            rendered[static_cast<size_t>(i)]->h};
                SDL_SetSurfaceBlendMode(rendered[static_cast<size_t>(i)], SDL_BLENDMODE_NONE);
                SDL_BlitSurface(rendered[static_cast<size_t>(i)], nullptr, atlas, &at);
                index << sdl::EmojiPictures::AtlasKey(pictures[static_cast<size_t>(i)]) << ' ' << at.x << ' ' << at.y
                      << ' ' << at.w << ' ' << at.h << '\n';
            }
            if (IMG_SavePNG(atlas, out.c_str()) != 0) {
                std::fprintf(stderr, "emoji_atlas: could not write %s: %s\n", out.c_str(), IMG_GetError());
                status = 1;
            }
            SDL_FreeSurface(atlas);
        } else {
            status = 1;
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
        if (status == 0) std::printf("emoji_atlas: %d pictures in %s\n", count, out.c_str());
    }
    TTF_Quit();
    return status;
}
