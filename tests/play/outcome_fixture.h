// The play scene with an ad controller, three one-size missions, and helpers that end a level the way the
// board and the countdown do, with the random draw of the result chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "platform/headless/fake_ads.h"
#include "play/play_fixture.h"
#include "progress/game_data_mgr.h"
#include "services/ad_assistant.h"

namespace play_test {

class OutcomeFixture : public PlayFixture {
protected:
    headless::FakeAds fakeAds;  // never fills unless a test says so: every show finds nothing loaded
    AdAssistant* ads = nullptr;

    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_NE(complete, nullptr);
        ASSERT_NE(failed, nullptr);
        ads = engine::GameObject::Create("Ads")->AddComponent<AdAssistant>();
    }

    // Three missions of one 4 x 4 size each: seven levels a mission.
    void ThreeMissions() {
        Mission origin;
        Level size;
        size.width = 4;
        size.height = 4;
        origin.levels.push_back(size);
        missions->SetCatalogue({origin, origin, origin});
    }

    void StartAt(int mission, int level) {
        missions->MissionCurrentID = mission;
        missions->LevelCurrentID = level;
        mgr->PlayGameFromLevel();
        ASSERT_TRUE(mgr->isPlay);
    }

    // Wins the running level with the given share of its time left, as the board's last pair does.
    void WinWithShare(float share, int score = 120) {
        mgr->timeCurrent = mgr->timePlay * share;
        mgr->LeveFinish(score);
    }

    // Seeds the engine's generator so that the next draw from 0..(bound - 1) is the wanted value.
    static void SeedNextDraw(int bound, int wanted) {
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            engine::Random::Seed(seed);
            if (engine::Random::Range(0, bound) == wanted) {
                engine::Random::Seed(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << wanted;
    }

    // How often the controller has asked the ad controller for a fresh interstitial: the continuation
    // of an interstitial opportunity always asks for one.
    int InterstitialRequests() const { return static_cast<int>(fakeAds.interstitials.size()); }
};

}  // namespace play_test
