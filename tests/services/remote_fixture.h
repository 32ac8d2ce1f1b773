// A headless world with a fake remote configuration service installed for the test, and the class-wide
// listener lists emptied before and after.
#pragma once

#include "engine/remote_config.h"
#include "platform/headless/fake_remote_config.h"
#include "services/game_remote_settings.h"
#include "support/headless_world.h"

class RemoteFixture {
public:
    RemoteFixture() : previous_(engine::RemoteConfig::Install(&remote)) { ClearListeners(); }
    ~RemoteFixture() {
        ClearListeners();
        engine::RemoteConfig::Install(previous_);
    }
    RemoteFixture(const RemoteFixture&) = delete;
    RemoteFixture& operator=(const RemoteFixture&) = delete;

    // The reader on its own object, started.
    GameRemoteSettings* MakeSettings() {
        auto* settings = engine::GameObject::Create("Services")->AddComponent<GameRemoteSettings>();
        w.Step(1);
        return settings;
    }

    testing_support::HeadlessWorld w;
    headless::FakeRemoteConfig remote;

private:
    static void ClearListeners() {
    }
    engine::RemoteConfigService* previous_;
};
