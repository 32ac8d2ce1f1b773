// Fuzz target: the mission catalogue loader on arbitrary text. It must never crash, and either refuse
// the text with a message and no missions, or return a catalogue that keeps every rule it checks
// (board sizes, mission and level counts, short names in letters the font draws).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/ui_font_coverage.h"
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
    if (result.warnings.size() > 64) std::abort();  // a few of each kind, then a count
    const auto count = static_cast<int>(result.missions.size());
    if (count < CatalogueLoader::kMinMissions || count > CatalogueLoader::kMaxMissions) std::abort();
    for (const Mission& mission : result.missions) {
        if (mission.levels.empty()) std::abort();
        // A name a screen can show whole, as plain text on one line, in letters the font draws, none of
        // them stacked with more than two accents.
        int letters = 0;
        int marks = 0;
        const std::string& name = mission.missionName;
        for (size_t i = 0; i < name.size();) {
            const auto lead = static_cast<unsigned char>(name[i]);
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (i + static_cast<size_t>(length) > name.size()) std::abort();
            char32_t c = length == 1 ? lead : lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
            i += static_cast<size_t>(length);
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || !ui_font::Draws(c)) std::abort();
            if (c >= 0x0300 && c <= 0x036F && letters > 0) {
                if (++marks > CatalogueLoader::kMaxMarksOnALetter) std::abort();
            } else {
                ++letters;
                marks = 0;
            }
        }
        if (letters > CatalogueLoader::kMaxNameLength) std::abort();
        if (mission.levels.size() * CatalogueLoader::kLevelsPerSize >
            static_cast<size_t>(CatalogueLoader::kMaxLevelsPerMission))
            std::abort();
        for (const Level& level : mission.levels) {
            if (level.width < CatalogueLoader::kMinWidth || level.width > CatalogueLoader::kMaxWidth) std::abort();
            if (level.height < CatalogueLoader::kMinHeight || level.height > CatalogueLoader::kMaxHeight) std::abort();
            if ((level.width * level.height) % 2 != 0) std::abort();
        }
    }
    return 0;
}
