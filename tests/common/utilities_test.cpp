// Utilities::IsInternetAvailable reads the device's reachability and contacts no server.
#include "common/utilities.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless_world.h"

namespace {

struct ReachCase {
    // Becomes the suffix of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    engine::NetworkReachability reachability;
    bool available;
};

class InternetTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(InternetTest, FollowsTheReachability) {
    testing_support::HeadlessWorld w;
    // Set on the simulated device before the call, so the answer does not depend on the network of
    // the machine running the tests.
    w.device().reachability = GetParam().reachability;
    EXPECT_EQ(Utilities::IsInternetAvailable(), GetParam().available);
}

// The last row casts 7 to the enum and expects false: a check for anything other than NotReachable
// would pass the first three rows and fail there.
INSTANTIATE_TEST_SUITE_P(
    Reachability, InternetTest,
    ::testing::Values(ReachCase{"LocalAreaNetwork", engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
                      ReachCase{"CarrierData", engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                      ReachCase{"NotReachable", engine::NetworkReachability::NotReachable, false},
                      ReachCase{"UnknownValue", static_cast<engine::NetworkReachability>(7), false}),
    [](const ::testing::TestParamInfo<ReachCase>& row) { return std::string(row.param.name); });

}  // namespace
