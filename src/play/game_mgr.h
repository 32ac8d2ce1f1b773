// The play controller: runs the level being played. For now it carries only the running flag that the
// board's tiles read; the level's start, countdown and score come with the level-play work.
#pragma once

#include "common/singleton_component.h"

class GameMgr : public SingletonComponent<GameMgr> {
public:
    static const char* TypeName() { return "GameMgr"; }

    bool isPlay = false;  // true while the level runs; taps and hint blinks are ignored otherwise
};
