// Draws nothing; counts frames so tests can see that rendering happened in its place in the frame.
#pragma once

#include "engine/backends.h"

namespace headless {

class NullRenderer : public engine::Renderer {
public:
    void Render(const engine::Scene&) override { ++frames; }
    bool Capture(const std::string&) override { return false; }
    int frames = 0;
};

}  // namespace headless
