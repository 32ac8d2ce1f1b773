// Where the game's designer data (missions.json, tile_pictures.json, ...) is read from. An installed
// program reads the copy installed beside it (<prefix>/bin/pawlinko reads <prefix>/share/pawlinko); a
// program run from its build tree reads the source tree's data/ folder, so edits show without installing.
#pragma once

#include <filesystem>
#include <vector>

namespace app {

// The folders tried, in order: the one beside the running executable, then the source tree's.
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& executable);

// The first of the candidates that holds a mission catalogue. When none does, the first candidate, so
// that the message about the missing file names where an installed program looks.
std::filesystem::path FindDataFolder(const std::vector<std::filesystem::path>& candidates);

// The data folder of this process, found from its own executable (/proc/self/exe) once and kept.
const std::filesystem::path& DataFolder();

}  // namespace app
