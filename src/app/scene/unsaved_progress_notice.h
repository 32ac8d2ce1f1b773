// Tells the player, once a run, when what they earn cannot be kept: the preference store reports a write
// it could not keep beyond this run (a read-only or full disk, a store another copy of the game holds,
// the browser's storage full, switched off or refusing). The game plays on; the notice says so.
#pragma once

#include "engine/component.h"

class UnsavedProgressNotice : public engine::Component {
public:
    static constexpr const char* kText = "Your progress can't be saved on this device right now";

    void Update() override;
};
