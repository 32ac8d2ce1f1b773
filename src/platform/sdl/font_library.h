// The fonts the renderer draws with: a font name ("ui") maps to a file from the system's font packages,
// opened once per pixel size. A missing file falls back to DejaVu Sans with one warning.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace sdl {

struct FontFiles {
    std::string regular;
    std::string bold;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Replaces the files a font name uses (tests, or a build that ships its own fonts).
    void SetFontFiles(const std::string& name, FontFiles files) { files_[name] = std::move(files); }
    // The font for the name at a pixel size, or nullptr when not even the fallback opens.
    TTF_Font* Get(const std::string& name, int pixelSize, bool bold);

    static const char* kComfortaaRegular;
    static const char* kComfortaaBold;
    static const char* kDejaVuRegular;
    static const char* kDejaVuBold;

private:
    TTF_Font* Open(const std::string& path, int pixelSize);

    std::map<std::string, FontFiles> files_;
    std::map<std::tuple<std::string, int>, TTF_Font*> open_;
    std::set<std::string> warned_;
};

}  // namespace sdl
