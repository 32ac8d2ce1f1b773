// Font lookup and the open-font cache.
#include "platform/sdl/font_library.h"

#include <algorithm>

#include "engine/log.h"

namespace sdl {

// Get turns a font name, size and weight into an open font, going from the name's file to DejaVu
// Sans when that file fails. Open does the loading and keeps each result by path and size, so the
// library owns the fonts it returns and closes them when destroyed.
const char* FontLibrary::kComfortaaRegular = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
const char* FontLibrary::kComfortaaBold = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const char* FontLibrary::kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* FontLibrary::kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

FontLibrary::FontLibrary() { files_["ui"] = {kComfortaaRegular, kComfortaaBold}; }

FontLibrary::~FontLibrary() {
    // Failed opens are stored as null and have nothing to close.
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Open(const std::string& path, int pixelSize) {
    auto key = std::make_tuple(path, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    open_[key] = font;  // a failure is remembered too, so a missing file is not retried every frame
    return font;
}

TTF_Font* FontLibrary::Get(const std::string& name, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto it = files_.find(name);
    if (it == files_.end()) {
        // insert reports true only the first time, so each name warns once.
        if (warned_.insert("name:" + name).second)
            engine::Log::Warning("Unknown font " + name + ", drawing it with the UI font");
        // Always found: the constructor adds "ui" and nothing removes entries.
        it = files_.find("ui");
    }
    // A font without a bold file uses its regular one.
    const std::string& path = bold && !it->second.bold.empty() ? it->second.bold : it->second.regular;
    if (TTF_Font* font = Open(path, pixelSize)) return font;
    if (warned_.insert("file:" + path).second)
        engine::Log::Warning("Font file " + path + " could not be opened, using DejaVu Sans");
    if (TTF_Font* font = Open(bold ? kDejaVuBold : kDejaVuRegular, pixelSize)) return font;
    // Helps when only DejaVu's bold file is missing; for regular text it just finds the remembered
    // null.
    return Open(kDejaVuRegular, pixelSize);
}

}  // namespace sdl
