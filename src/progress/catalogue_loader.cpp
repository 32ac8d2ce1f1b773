// Parsing and checking of the mission catalogue. Every problem ends the load with one message; a
// catalogue is either returned whole or not at all.
#include "progress/catalogue_loader.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

std::string InMission(const std::string& source, size_t index, const std::string& field, const std::string& what) {
    return source + ": mission index " + std::to_string(index) + ", field " + field + ": " + what;
}

// A whole number in [lo, hi], or the reason it is not one.
std::optional<std::string> CheckDimension(const json& size, const char* key, int lo, int hi, const char* unit,
                                          int& out) {
    auto it = size.find(key);
    if (it == size.end()) return std::string("is missing");
    if (!it->is_number_integer()) return it->dump() + " is not a whole number";
    // Read unsigned values as such, so a huge number is reported as itself rather than wrapped.
    bool inRange = it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                                  it->get<std::uint64_t>() >= static_cast<std::uint64_t>(lo)
                                            : it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi;
    if (!inRange)
        return it->dump() + " is out of range; a board has " + std::to_string(lo) + " to " + std::to_string(hi) +
               " " + unit;
    int value = it->get<int>();
    out = value;
    return std::nullopt;
}

std::optional<std::string> ReadMission(const json& entry, size_t index, const std::string& source, Mission& out) {
    if (!entry.is_object())
        return source + ": mission index " + std::to_string(index) +
               ": must be an object with \"name\" and \"sizes\"";
    if (auto name = entry.find("name"); name != entry.end()) {
        if (!name->is_string()) return InMission(source, index, "name", "must be text");
        out.missionName = name->get<std::string>();
    }
    auto sizes = entry.find("sizes");
    if (sizes == entry.end()) return InMission(source, index, "sizes", "is missing; list the board sizes");
    if (!sizes->is_array()) return InMission(source, index, "sizes", "must be a list of board sizes");
    if (sizes->empty()) return InMission(source, index, "sizes", "is empty; a mission needs at least one board size");
    for (size_t j = 0; j < sizes->size(); ++j) {
        const json& size = (*sizes)[j];
        std::string field = "sizes[" + std::to_string(j) + "]";
        if (!size.is_object())
            return InMission(source, index, field, "must be an object like {\"width\": 6, \"height\": 4}");
        Level level;
        if (auto why = CheckDimension(size, "width", CatalogueLoader::kMinWidth, CatalogueLoader::kMaxWidth,
                                      "columns", level.width))
            return InMission(source, index, field + ".width", *why);
        if (auto why = CheckDimension(size, "height", CatalogueLoader::kMinHeight, CatalogueLoader::kMaxHeight,
                                      "rows", level.height))
            return InMission(source, index, field + ".height", *why);
        if ((level.width * level.height) % 2 != 0)
            return InMission(source, index, field,
                             std::to_string(level.width) + " x " + std::to_string(level.height) + " has " +
                                 std::to_string(level.width * level.height) +
                                 " cells, an odd count; tiles come in pairs");
        level.ID = static_cast<int32_t>(j);
        level.MissionID = static_cast<int32_t>(index);
        out.levels.push_back(level);
    }
    out.ID = static_cast<int32_t>(index);
    return std::nullopt;
}

// nlohmann's messages open with an internal tag ("[json.exception.parse_error.101] "); the rest is useful.
std::string WithoutTag(const std::string& what) {
    if (!what.empty() && what.front() == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

}  // namespace

CatalogueResult CatalogueLoader::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, path + ": cannot be read"};
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return {{}, path + ": cannot be read"};
    return Parse(text.str(), path);
}

CatalogueResult CatalogueLoader::Parse(const std::string& text, const std::string& sourceName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        return {{}, sourceName + ": not valid JSON: " + WithoutTag(e.what())};
    }
    if (!root.is_object()) return {{}, sourceName + ": must be a JSON object with a \"missions\" list"};
    auto list = root.find("missions");
    if (list == root.end()) return {{}, sourceName + ": field missions: is missing"};
    if (!list->is_array()) return {{}, sourceName + ": field missions: must be a list of missions"};
    if (list->size() < static_cast<size_t>(kMinMissions) || list->size() > static_cast<size_t>(kMaxMissions))
        return {{},
                sourceName + ": field missions: holds " + std::to_string(list->size()) + " missions; a catalogue has " +
                    std::to_string(kMinMissions) + " to " + std::to_string(kMaxMissions) +
                    " (level keys would collide beyond ten)"};

    std::vector<Mission> missions;
    for (size_t i = 0; i < list->size(); ++i) {
        Mission mission;
        if (auto why = ReadMission((*list)[i], i, sourceName, mission)) return {{}, *why};
        missions.push_back(std::move(mission));
    }
    return {std::move(missions), ""};
}
