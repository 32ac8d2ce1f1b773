// The game's process-wide state that outlives a world: the event bus, the remote settings' listeners,
// the page hook, the live shop and ad controller, the mix window of fired sounds and the store address.
// The headless world fixture puts it back to its start state, so no test inherits another's listeners,
// captures or addresses and no test resets any of it by hand.
#pragma once

namespace testing_support {

void ResetProcessStatics();

}  // namespace testing_support
