// Fuzz target: the mission catalogue loader on arbitrary text. It must never crash, and either refuse
// the text with a message and no missions, or return a catalogue that keeps every rule it checks
// (board sizes, mission counts, short plain-text names).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "progress/catalogue_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CatalogueResult result = CatalogueLoader::Parse(text, "fuzz.json");
    if (!result.ok()) {
        if (!result.missions.empty()) std::abort();                 // a refusal hands back nothing
        if (result.error.rfind("fuzz.json", 0) != 0) std::abort();  // and names the file first
        return 0;
    }
    const auto count = static_cast<int>(result.missions.size());
    if (count < CatalogueLoader::kMinMissions || count > CatalogueLoader::kMaxMissions) std::abort();
    for (const Mission& mission : result.missions) {
        if (mission.levels.empty()) std::abort();
        // A name a screen can show whole, as plain text on one line.
        int characters = 0;
        for (size_t i = 0; i < mission.missionName.size(); ++i) {
            const auto byte = static_cast<unsigned char>(mission.missionName[i]);
            characters += (byte & 0xC0) != 0x80;
            if (byte < 0x20 || byte == 0x7F) std::abort();
            if (byte == 0xC2 && i + 1 < mission.missionName.size() &&
                static_cast<unsigned char>(mission.missionName[i + 1]) <= 0x9F)
                std::abort();
        }
        if (characters > CatalogueLoader::kMaxNameLength) std::abort();
        for (const Level& level : mission.levels) {
            if (level.width < CatalogueLoader::kMinWidth || level.width > CatalogueLoader::kMaxWidth) std::abort();
            if (level.height < CatalogueLoader::kMinHeight || level.height > CatalogueLoader::kMaxHeight) std::abort();
            if ((level.width * level.height) % 2 != 0) std::abort();
        }
    }
    return 0;
}
