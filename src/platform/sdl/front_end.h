// The desktop front end in one piece: the video output (window or headless), the scene renderer and the
// audio output, made in the right order and torn down in the reverse one. The world is handed
// &renderer() and &audio(); RunWindow then drives it.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/video_output.h"
#include "platform/sdl/window_options.h"

namespace sdl {

class FrontEnd {
public:
    explicit FrontEnd(const WindowOptions& options, SceneRendererOptions rendererOptions = {});
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // False when no window (or offscreen picture) could be made; error() says why.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    const WindowOptions& options() const { return options_; }

    VideoOutput& video() { return *video_; }
    SceneRenderer& renderer() { return *renderer_; }
    SdlAudio& audio() { return *audio_; }

private:
    WindowOptions options_;
    std::string error_;
    std::unique_ptr<VideoOutput> video_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace sdl
