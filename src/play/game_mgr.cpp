// The play controller's behaviour lives in its header for now (a flag only).
#include "play/game_mgr.h"
