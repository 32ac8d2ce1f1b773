// Runs the game for a parsed command line: loads the designer data, wires the backends (an SDL window,
// SDL rendering without a window, or fully headless), builds the scene and drives the frames.
#pragma once

#include "app/options.h"

namespace app {

// Returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
