// Reads and checks the designers' mission catalogue (data/missions.json) in its compact form:
//
//   { "missions": [ { "name": "Puppy Park", "sizes": [ { "width": 4, "height": 4 }, ... ] }, ... ] }
//
// Each size becomes one origin Level (only width and height set); MissionManager::SetCatalogue expands
// it into seven levels per size. The file is checked whole before anything is returned: 1 to 10 missions
// (level keys collide beyond ten), at least one size per mission, 4 to 20 columns, 4 to 16 rows and an
// even cell count. A refused file yields no missions and one message naming the file, the mission index
// and the field, e.g.
//   data/missions.json: mission index 2, field sizes[1].height: 17 is out of range; a board has 4 to 16 rows
// A mission may hold at most kMaxLevelsPerMission levels (each size makes kLevelsPerSize of them). A mission
// name longer than a screen shows (counted in letters as a reader sees them: a letter with its combining
// accents is one), a letter with more than two accents, or a character that is a control character or
// that the game's font cannot draw (named as U+XXXX) is refused, naming the mission.
// Only a regular file of at most kMaxBytes is read; a NUL byte, a key that appears twice in one object and
// values nested deeper than any catalogue needs are refused too. A message quotes at most a short, cut
// piece of a bad value. A field the loader does not know is named in a warning and ignored; after the first
// few warnings of one kind, one line says how many more there were.
//
// Use:   auto result = CatalogueLoader::Load(path);
//        if (!result.ok()) { show result.error; exit non-zero; }
//        MissionManager::Instance()->SetCatalogue(std::move(result.missions));
#pragma once

#include <string>
#include <vector>

#include "progress/mission.h"
#include "progress/rules/progress_rules.h"

struct CatalogueResult {
    std::vector<Mission> missions;      // the compact catalogue; empty when refused
    std::string error;                  // empty when loaded
    std::vector<std::string> warnings;  // fields the loader does not know, named (the first few); they are ignored
    bool ok() const { return error.empty(); }
};

class CatalogueLoader {
public:
    static constexpr int kMinMissions = 1;
    static constexpr int kMaxMissions = 10;
    static constexpr int kMinWidth = 4;
    static constexpr int kMaxWidth = 20;
    static constexpr int kMinHeight = 4;
    static constexpr int kMaxHeight = 16;
    static constexpr long kMaxBytes = 1 << 20;  // a catalogue is a few kilobytes; anything larger is refused
    // Each size becomes one level of each move mode (rules::ExpandLevels), and a mission's level
    // page holds a tile for each of its levels: the shipped missions hold 21.
    static constexpr int kLevelsPerSize = rules::kMoveModeCount;
    static constexpr int kMaxLevelsPerMission = 100;
    // A mission's name shows whole in the bar over the board and on its mission tile, so it is short:
    // at most this many letters, none of them a control character, each drawn by the game's font.
    static constexpr int kMaxNameLength = 40;
    static constexpr int kMaxMarksOnALetter = 2;

    // Reads the file at path; the path opens every message.
    static CatalogueResult Load(const std::string& path);
    // Checks catalogue text; sourceName stands for the file in messages.
    static CatalogueResult Parse(const std::string& text, const std::string& sourceName);
};
