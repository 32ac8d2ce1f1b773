// Construction and teardown order of the front end.
#include "platform/sdl/front_end.h"

namespace sdl {

FrontEnd::FrontEnd(const WindowOptions& options, SceneRendererOptions rendererOptions) : options_(options) {
    video_ = VideoOutput::Open(options, &error_);
    // Headless runs stay silent: they are for tests and screenshots, and must not need a sound card.
    audio_ = std::make_unique<SdlAudio>(options.audio && !options.headless && video_ != nullptr);
    if (video_) renderer_ = std::make_unique<SceneRenderer>(video_->renderer(), std::move(rendererOptions));
}

FrontEnd::~FrontEnd() {
    renderer_.reset();  // textures and fonts go before the renderer and SDL_ttf they belong to
    audio_.reset();
    video_.reset();
}

}  // namespace sdl
