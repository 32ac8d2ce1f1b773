// Hands the remote configuration whatever its backend received, once a frame on the main thread. It is
// the scene's first object, so its update runs before any game code of the frame: values change between
// the game's frames, never in the middle of one.
#pragma once

#include "engine/component.h"

class ServicePump : public engine::Component {
protected:
    void Update() override;
};
