// The record lives with the rules core; this name stays for the code that includes it here.
#pragma once

#include "progress/rules/level_state.h"
