// A clip's samples made on first read: the generator runs once, and only when the samples are read.
#include <gtest/gtest.h>

#include "engine/assets.h"

namespace {

// Checks that deferred samples know their size without being generated, are made once on the first
// read, and can be edited like samples given outright.
TEST(ClipSamples, TheGeneratorRunsOnceOnTheFirstReadAndNotForTheSize) {
    int runs = 0;
    engine::ClipSamples samples = engine::ClipSamples::Later(3, [&runs] {
        ++runs;
        return std::vector<float>{0.25f, -0.5f, 1.0f};
    });
    EXPECT_EQ(samples.size(), 3u);
    EXPECT_FALSE(samples.empty());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(samples.ready());
    EXPECT_EQ(samples[1], -0.5f);
    EXPECT_EQ(samples.get(), (std::vector<float>{0.25f, -0.5f, 1.0f}));
    EXPECT_TRUE(samples.ready());
    EXPECT_EQ(runs, 1);
}

TEST(ClipSamples, SamplesGivenOutrightAreReadyAndEditable) {
    engine::ClipSamples samples = std::vector<float>{1.0f, 2.0f};
    EXPECT_TRUE(samples.ready());
    samples[0] = 3.0f;
    // Growing keeps the existing samples and fills the new one with 0.
    samples.resize(3);
    EXPECT_EQ(samples.get(), (std::vector<float>{3.0f, 2.0f, 0.0f}));
}

TEST(ClipSamples, EditingALaterClipMakesItFirst) {
    engine::ClipSamples samples = engine::ClipSamples::Later(2, [] { return std::vector<float>{1.0f, 1.0f}; });
    // The resize has to generate the two samples before cutting them to one; otherwise a later
    // generation would undo the edit.
    samples.resize(1);
    EXPECT_EQ(samples.get(), (std::vector<float>{1.0f}));
}

}  // namespace
