// Fuzz target: the mission catalogue loader on arbitrary text. It must never crash, and either refuse
// the text with a message and no missions, or return a catalogue that keeps every rule it checks.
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
        for (const Level& level : mission.levels) {
            if (level.width < CatalogueLoader::kMinWidth || level.width > CatalogueLoader::kMaxWidth) std::abort();
            if (level.height < CatalogueLoader::kMinHeight || level.height > CatalogueLoader::kMaxHeight) std::abort();
            if ((level.width * level.height) % 2 != 0) std::abort();
        }
    }
    return 0;
}
