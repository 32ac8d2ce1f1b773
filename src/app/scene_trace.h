// A seam for tests that drive the real program from outside (--trace FILE): whenever what a player
// could tap changes, the shown page, the level in play and every tap target (controls and board tiles,
// with their places on the canvas) are written to FILE as JSON. The file is replaced in one step, so a
// reader never sees half of it, and only a regular file is replaced (see ReplacedFile).
#pragma once

#include <string>

#include "engine/component.h"

namespace app {

class SceneTrace : public engine::Component {
public:
    explicit SceneTrace(std::string path) : path_(std::move(path)) {}

    void Update() override;

    // The snapshot as written (one JSON object on one line).
    static std::string Snapshot(const engine::World& world);

private:
    std::string path_;
    std::string written_;  // the last snapshot written, so an unchanged scene writes nothing
    bool failed_ = false;  // one warning is enough for a file that cannot be written
};

}  // namespace app
