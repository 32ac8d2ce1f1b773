// Clipboard, addresses and screen sleep through SDL.
#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include <cctype>

#include "engine/application.h"
#include "engine/log.h"

namespace sdl {

bool SdlDevice::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool SdlDevice::OpenURL(const std::string& url) {
    // The engine only hands us web addresses; checked again because this call reaches the system.
    if (!IsWebAddress(url)) return false;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    engine::Log::Warning(std::string("Could not open ") + url + ": " + SDL_GetError());
    return inner_.OpenURL(url);
}

void SdlDevice::SetSleepTimeout(int seconds) {
    inner_.SetSleepTimeout(seconds);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // A desktop has no per-app sleep timeout: "never sleep" holds the screen saver off, anything else
    // leaves the system's own setting in charge.
    if (seconds == engine::Screen::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlDevice::SetClipboardText(const std::string& text) {
    inner_.SetClipboardText(text);  // kept there too, for when the system clipboard is not reachable
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string SdlDevice::ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        if (char* text = SDL_GetClipboardText()) {
            std::string out = text;
            SDL_free(text);
            return out;
        }
    }
    return inner_.ClipboardText();
}

}  // namespace sdl
