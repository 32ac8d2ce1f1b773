// A remote configuration service for tests and offline runs: the test says what the remote holds and when
// it arrives. Deliver applies a set of values at once and raises the update event, as a real backend
// does at a frame boundary; Stage only prepares the values for the next Poll.
#pragma once

#include <optional>
#include <utility>

#include "engine/remote_config.h"

namespace headless {

class FakeRemoteConfig : public engine::RemoteConfigService {
public:
    void Deliver(engine::RemoteValues values) { Apply(std::move(values)); }
    void Stage(engine::RemoteValues values) { staged_ = std::move(values); }
    void Poll() override {
        if (!staged_) return;
        engine::RemoteValues values = std::move(*staged_);
        staged_.reset();
        Apply(std::move(values));
    }

private:
    std::optional<engine::RemoteValues> staged_;
};

}  // namespace headless
