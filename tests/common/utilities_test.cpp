// Utilities::IsInternetAvailable reads the device's reachability and contacts no server.
#include "common/utilities.h"

#include <gtest/gtest.h>

#include "support/headless_world.h"

namespace {

struct ReachCase {
    engine::NetworkReachability reachability;
    bool available;
};

class InternetTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(InternetTest, FollowsTheReachability) {
    testing_support::HeadlessWorld w;
    w.device().reachability = GetParam().reachability;
    EXPECT_EQ(Utilities::IsInternetAvailable(), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(
    Reachability, InternetTest,
    ::testing::Values(ReachCase{engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
                      ReachCase{engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                      ReachCase{engine::NetworkReachability::NotReachable, false},
                      ReachCase{static_cast<engine::NetworkReachability>(7), false}));

}  // namespace
