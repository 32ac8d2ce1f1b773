// The clip player: Sample applies each enabled clip's keyed scale, offset and opacity at its current time.
#include "engine/widgets/clip_player.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "support/headless_world.h"

using namespace engine;

namespace {

// "Show" grows from half size, rises 100 units into place and fades in over 0.5 s; "Fade" only keys
// the opacity, from 1 down to 0.2.
class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = GameObject::Create("panel");
        panel->transform.localPosition = {40, 300, 0};
        player = panel->AddComponent<ClipPlayer>();
        AnimationClip show{"Show", 0.5f, {}};
        show.keys.push_back({0.0f, 0.5f, Vec2{0, -100}, 0.0f});
        show.keys.push_back({0.5f, 1.0f, Vec2{0, 0}, 1.0f});
        AnimationClip fade{"Fade", 1.0f, {}};
        fade.keys.push_back({0.0f, std::nullopt, std::nullopt, 1.0f});
        fade.keys.push_back({1.0f, std::nullopt, std::nullopt, 0.2f});
        player->clips = {show, fade};
    }
    void ExpectPose(float scale, float y, float alpha) {
        EXPECT_FLOAT_EQ(panel->transform.localScale.x, scale);
        EXPECT_FLOAT_EQ(panel->transform.localScale.y, scale);
        EXPECT_FLOAT_EQ(panel->transform.localPosition.x, 40.0f);
        EXPECT_FLOAT_EQ(panel->transform.localPosition.y, y);
        EXPECT_FLOAT_EQ(panel->alpha, alpha);
    }

    testing_support::HeadlessWorld w;
    GameObject* panel = nullptr;
    ClipPlayer* player = nullptr;
};

struct SampleCase {
    const char* name;
    float time;
    float scale, y, alpha;
};

// Keys are joined in straight lines; before the first key its value holds, past the clip's end the last.
const SampleCase kSamples[] = {
    {"Start", 0.0f, 0.5f, 200.0f, 0.0f},
    {"Halfway", 0.25f, 0.75f, 250.0f, 0.5f},
    {"End", 0.5f, 1.0f, 300.0f, 1.0f},
    {"PastTheEnd", 2.0f, 1.0f, 300.0f, 1.0f},
    {"BeforeTheStart", -1.0f, 0.5f, 200.0f, 0.0f},
};

class ClipSampleTest : public ClipPlayerTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(ClipSampleTest, SampleAppliesTheKeyedValuesAtTheCurrentTime) {
    player->SetEnabled("Show", true);
    player->SetTime("Show", GetParam().time);
    player->Sample();
    ExpectPose(GetParam().scale, GetParam().y, GetParam().alpha);
}

INSTANTIATE_TEST_SUITE_P(Times, ClipSampleTest, ::testing::ValuesIn(kSamples),
                         [](const auto& param) { return std::string(param.param.name); });

// The offset is measured from where the panel rests, so sampling again never walks it away.
TEST_F(ClipPlayerTest, SamplingAgainKeepsThePoseAndTheRestPosition) {
    player->SetEnabled("Show", true);
    player->SetTime("Show", 0.1f);
    for (int i = 0; i < 5; ++i) player->Sample();
    ExpectPose(0.6f, 220.0f, 0.2f);
    player->SetTime("Show", 0.5f);
    player->Sample();
    ExpectPose(1.0f, 300.0f, 1.0f);
}

TEST_F(ClipPlayerTest, OnlyEnabledClipsApplyAndTheLaterOneWinsWhereBothKey) {
    player->Sample();
    ExpectPose(1.0f, 300.0f, 1.0f);  // nothing enabled: the panel is left as it is

    player->SetEnabled("Show", true);
    player->SetEnabled("Fade", true);
    player->SetTime("Show", 0.25f);
    player->SetTime("Fade", 0.5f);
    player->Sample();
    ExpectPose(0.75f, 250.0f, 0.6f);  // scale and offset from Show, the opacity from Fade

    player->SetEnabled("Show", false);
    EXPECT_FALSE(player->IsEnabled("Show"));
    player->SetTime("Show", 0.0f);
    player->Sample();
    ExpectPose(0.75f, 250.0f, 0.6f);
}

TEST_F(ClipPlayerTest, PlayStartsAClipFromTheBeginningAndUnknownNamesAreIgnored) {
    player->SetTime("Fade", 0.7f);
    player->Play("Fade");
    EXPECT_EQ(player->current(), "Fade");
    EXPECT_EQ(player->GetTime("Fade"), 0.0f);
    EXPECT_FLOAT_EQ(player->Length("Show"), 0.5f);

    player->Play("Hide");
    player->SetTime("Hide", 1.0f);
    player->SetEnabled("Hide", true);
    EXPECT_EQ(player->current(), "Fade");
    EXPECT_EQ(player->GetTime("Hide"), 0.0f);
    EXPECT_EQ(player->Length("Hide"), 0.0f);
    EXPECT_FALSE(player->IsEnabled("Hide"));
}

}  // namespace
