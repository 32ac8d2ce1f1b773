// The back key (Escape on a desktop): pauses a level in play and resumes a paused one.
#pragma once

#include "engine/component.h"

class BackKey : public engine::Component {
protected:
    void Update() override;
};
