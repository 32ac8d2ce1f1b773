// Stand-in for the audio manager until the audio work lands: remembers the requested track and the
// sounds fired, so the pages and the board can be written against its names.
#pragma once

#include <string>
#include <vector>

#include "common/singleton_component.h"

class AudioManager : public SingletonComponent<AudioManager> {
public:
    static const char* TypeName() { return "AudioManager"; }
    std::string currentTrack;
    void PlayMusic(const std::string& trackName);
    void Shot(const std::string& clip);
    void Shots(const std::string& clip, int id);

protected:
    void Awake() override {}
};
