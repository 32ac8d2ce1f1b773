// Utilities: the internet check over the device's reachability.
#include "common/utilities.h"

#include "engine/application.h"

// Asks the engine on each call and stores nothing.
bool Utilities::IsInternetAvailable() {
    switch (engine::Network::reachability()) {
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return true;
        case engine::NetworkReachability::NotReachable: return false;
    }
    // A value that matches none of the cases counts as offline.
    return false;
}
