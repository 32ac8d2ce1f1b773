// Numbers as a counter label shows them: whole while they fit, then in a compact form that always does.
#pragma once

#include <string>

// Up to 99,999 in full; above, in thousands, millions or billions, cut (never rounded up, so it never
// shows more than there is) to at most four characters: "100K", "999K", "1.5M", "12M", "2.1B".
std::string CompactNumber(long long value);
