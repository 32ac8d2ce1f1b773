// Small helpers shared by the game's subsystems.
#pragma once

class Utilities {
public:
    // True when the device reports the internet reachable over a local network or carrier data;
    // no server is contacted.
    static bool IsInternetAvailable();
};
