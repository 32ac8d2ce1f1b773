// The desktop device with SDL's help: the system clipboard, addresses opened with SDL_OpenURL, and the
// screen saver held off while the game asks the screen never to sleep. Data folder and reachability
// come from the wrapped device (desktop::DesktopDevice in the game, a headless one in tests).
#pragma once

#include <string>

#include "engine/backends.h"

namespace sdl {

class SdlDevice : public engine::Device {
public:
    explicit SdlDevice(engine::Device& inner) : inner_(inner) {}

    std::string PersistentDataPath() override { return inner_.PersistentDataPath(); }
    bool OpenURL(const std::string& url) override;
    void SetSleepTimeout(int seconds) override;
    engine::NetworkReachability Reachability() override { return inner_.Reachability(); }
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;

    static bool IsWebAddress(const std::string& url);

private:
    engine::Device& inner_;
};

}  // namespace sdl
