// Parsing and checking of the mission catalogue. Every problem ends the load with one message; a
// catalogue is either returned whole or not at all.
#include "progress/catalogue_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ui_font_coverage.h"

namespace {

using nlohmann::json;

std::string InMission(const std::string& source, size_t index, const std::string& field, const std::string& what) {
    return source + ": mission index " + std::to_string(index) + ", field " + field + ": " + what;
}

// The text's first `most` bytes, or fewer, so that no UTF-8 character is split (a split one could not
// be written as JSON).
std::string WholeCharacters(const std::string& text, size_t most) {
    size_t end = std::min(most, text.size());
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// At most a short, cut piece of a text, so a message never echoes a huge value.
std::string Cut(const std::string& text, size_t most = 40) {
    return text.size() <= most ? text : WholeCharacters(text, most) + "...";
}

// A bad value as a message quotes it: scalars by their (cut) text, lists and objects by their kind only.
std::string Excerpt(const json& value) {
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        return text.size() <= 40 ? json(text).dump() : json(WholeCharacters(text, 40)).dump() + "...";
    }
    return Cut(value.dump());
}

// The warnings of a load. Only the first few of one kind are written out; the rest are counted and told
// in one line at the end, so a file of thousands of unknown fields does not bury the log.
class Warnings {
public:
    static constexpr int kShownOfAKind = 5;

    void Add(const std::string& kind, std::string text) {
        int& seen = seen_[kind];
        if (++seen <= kShownOfAKind) lines_.push_back(std::move(text));
    }
    std::vector<std::string> Lines(const std::string& source) && {
        for (const auto& [kind, seen] : seen_)
            if (seen > kShownOfAKind)
                lines_.push_back(source + ": and " + std::to_string(seen - kShownOfAKind) + " more " + kind);
        return std::move(lines_);
    }

private:
    std::vector<std::string> lines_;
    std::map<std::string, int> seen_;
};

// Each field a record may hold; another one is named in a warning and ignored.
void WarnUnknown(const json& object, std::initializer_list<const char*> known, const std::string& where,
                 Warnings& warnings) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found)
            warnings.Add("unknown fields are ignored",
                         where + ": unknown field " + json(Cut(it.key())).dump() + " is ignored");
    }
}

// Thrown from the watch to stop at the first structural problem.
struct Refusal {
    std::string what;
};

// Reads the text once before it is parsed into values: refuses values nested beyond any catalogue's need
// and keys that appear twice in one object (the JSON reader would silently keep the last), naming where,
// and raises the reader's own error for text that is not JSON. It is a pass of its own because the
// reader's filtering parse looks over a list's values at the end of each one, which takes time growing
// with the square of a long list's length: a file under the byte cap of 300,000 empty sizes took seconds.
class ParseWatch {
public:
    static constexpr int kMaxDepth = 32;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& key) {
        Frame& frame = frames_.back();
        if (!frame.keys.insert(key).second)
            throw Refusal{"at " + Path() + ": the key " + json(Cut(key)).dump() +
                          " appears twice; each key may appear once"};
        frame.key = key;
        return true;
    }
    [[noreturn]] bool parse_error(std::size_t, const std::string&, const json::exception& error) {
        throw error;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        size_t count;
    };
    void CountValue() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
    }
    bool Value() {
        CountValue();
        return true;
    }
    bool Open(bool object) {
        if (frames_.size() >= static_cast<size_t>(kMaxDepth))
            throw Refusal{"at " + Path() + ": values are nested more than " + std::to_string(kMaxDepth) +
                          " levels deep"};
        CountValue();
        frames_.push_back({object, {}, {}, 0});
        return true;
    }
    bool Close() {
        if (!frames_.empty()) frames_.pop_back();
        return true;
    }
    // Where the innermost open object or list sits, e.g. missions[1].sizes[0].
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.object)
                path += (path.empty() ? "" : ".") + Cut(f.key);
            else
                path += "[" + std::to_string(f.count - 1) + "]";
        }
        return path.empty() ? "the top level" : Cut(path, 60);
    }
    std::vector<Frame> frames_;
};

// A whole number in [lo, hi], or the reason it is not one.
std::optional<std::string> CheckDimension(const json& size, const char* key, int lo, int hi, const char* unit,
                                          int& out) {
    auto it = size.find(key);
    if (it == size.end()) return std::string("is missing");
    if (!it->is_number_integer()) return Excerpt(*it) + " is not a whole number";
    // Read unsigned values as such, so a huge number is reported as itself rather than wrapped.
    bool inRange = it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                                  it->get<std::uint64_t>() >= static_cast<std::uint64_t>(lo)
                                            : it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi;
    if (!inRange)
        return it->dump() + " is out of range; a board has " + std::to_string(lo) + " to " + std::to_string(hi) + " " +
               unit;
    int value = it->get<int>();
    out = value;
    return std::nullopt;
}

std::string CodeName(char32_t c) {
    char hex[12];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

// The next character of well-formed UTF-8 (the JSON reader has checked it) at i, which moves past it.
char32_t NextCharacter(const std::string& text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return c;
}

// An accent that sits on the letter before it rather than taking a place of its own. The font draws
// only marks of this block (ui_font_coverage.h), so no other combining mark gets this far.
bool IsCombiningMark(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

// Why a mission name cannot be shown as it stands, if it cannot. A reader counts letters, not code points:
// a letter with its combining accents is one, and a letter stacked with accents runs out of its line.
std::optional<std::string> CheckName(const std::string& name) {
    size_t characters = 0;
    size_t letters = 0;
    int marksOnLetter = 0;
    for (size_t i = 0; i < name.size();) {
        const char32_t c = NextCharacter(name, i);
        ++characters;
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (control)
            return "holds the control character " + CodeName(c) + " at character " + std::to_string(characters) +
                   "; a name is plain text on one line";
        if (!ui_font::Draws(c))
            return "holds " + CodeName(c) + " at character " + std::to_string(characters) +
                   ", which the game's font cannot draw; a name is written in Latin letters, digits and punctuation";
        if (IsCombiningMark(c) && letters > 0) {
            if (++marksOnLetter > CatalogueLoader::kMaxMarksOnALetter)
                return "has more than " + std::to_string(CatalogueLoader::kMaxMarksOnALetter) +
                       " combining marks on letter " + std::to_string(letters) + "; a letter carries at most " +
                       std::to_string(CatalogueLoader::kMaxMarksOnALetter) + ", so that it stays on its line";
            continue;
        }
        ++letters;
        marksOnLetter = 0;
    }
    if (letters > static_cast<size_t>(CatalogueLoader::kMaxNameLength))
        return "is " + std::to_string(letters) + " letters long; a name has at most " +
               std::to_string(CatalogueLoader::kMaxNameLength) + ", so that a screen shows it whole";
    return std::nullopt;
}

std::optional<std::string> ReadMission(const json& entry, size_t index, const std::string& source, Mission& out,
                                       Warnings& warnings) {
    if (!entry.is_object())
        return source + ": mission index " + std::to_string(index) + ": must be an object with \"name\" and \"sizes\"";
    WarnUnknown(entry, {"name", "sizes"}, source + ": mission index " + std::to_string(index), warnings);
    if (auto name = entry.find("name"); name != entry.end()) {
        if (!name->is_string()) return InMission(source, index, "name", "must be text");
        out.missionName = name->get<std::string>();
        if (auto why = CheckName(out.missionName)) return InMission(source, index, "name", *why);
    }
    auto sizes = entry.find("sizes");
    if (sizes == entry.end()) return InMission(source, index, "sizes", "is missing; list the board sizes");
    if (!sizes->is_array()) return InMission(source, index, "sizes", "must be a list of board sizes");
    if (sizes->empty()) return InMission(source, index, "sizes", "is empty; a mission needs at least one board size");
    // Each size makes a level of every move mode, and the level page holds a tile for each.
    constexpr size_t kMostSizes = CatalogueLoader::kMaxLevelsPerMission / CatalogueLoader::kLevelsPerSize;
    if (sizes->size() > kMostSizes)
        return InMission(source, index, "sizes",
                         "holds " + std::to_string(sizes->size()) + " board sizes, which make " +
                             std::to_string(sizes->size() * CatalogueLoader::kLevelsPerSize) +
                             " levels; a mission has at most " +
                             std::to_string(CatalogueLoader::kMaxLevelsPerMission) + " levels (" +
                             std::to_string(kMostSizes) + " board sizes)");
    for (size_t j = 0; j < sizes->size(); ++j) {
        const json& size = (*sizes)[j];
        std::string field = "sizes[" + std::to_string(j) + "]";
        if (!size.is_object())
            return InMission(source, index, field, "must be an object like {\"width\": 6, \"height\": 4}");
        WarnUnknown(size, {"width", "height"}, source + ": mission index " + std::to_string(index) + ", field " + field,
                    warnings);
        Level level;
        if (auto why = CheckDimension(size, "width", CatalogueLoader::kMinWidth, CatalogueLoader::kMaxWidth, "columns",
                                      level.width))
            return InMission(source, index, field + ".width", *why);
        if (auto why = CheckDimension(size, "height", CatalogueLoader::kMinHeight, CatalogueLoader::kMaxHeight, "rows",
                                      level.height))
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

// nlohmann's messages open with an internal tag ("[json.exception.parse_error.101] "); the rest is useful,
// once the text it last read (which can be a whole huge token) is cut short.
std::string WithoutTag(const std::string& what) {
    std::string message = what;
    if (!message.empty() && message.front() == '[') {
        auto close = message.find("] ");
        if (close != std::string::npos) message = message.substr(close + 2);
    }
    const std::string lastRead = "last read: '";
    if (auto at = message.find(lastRead); at != std::string::npos) {
        const size_t from = at + lastRead.size();
        const size_t to = message.find('\'', from);
        const size_t length = (to == std::string::npos ? message.size() : to) - from;
        if (length > 40)
            message = message.substr(0, from) + message.substr(from, 40) + "..." +
                      (to == std::string::npos ? std::string("'") : message.substr(to));
    }
    return Cut(message, 300);
}

}  // namespace

CatalogueResult CatalogueLoader::Load(const std::string& path) {
    // Only a regular file of sensible size is opened: a FIFO would block, a device or a huge file
    // would never end, and a folder is not a catalogue at all.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return {{}, path + ": cannot be read", {}};
    if (status.type() == fs::file_type::directory) return {{}, path + ": is a folder, not a catalogue file", {}};
    if (status.type() != fs::file_type::regular)
        return {{}, path + ": is not a regular file (a device, FIFO or socket); a catalogue is a plain JSON file", {}};
    const auto size = fs::file_size(path, ec);
    const std::string limit = "; a catalogue file holds at most " + std::to_string(kMaxBytes) + " bytes";
    if (ec) return {{}, path + ": cannot be read", {}};
    if (size > static_cast<std::uintmax_t>(kMaxBytes))
        return {{}, path + ": is " + std::to_string(size) + " bytes" + limit, {}};

    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, path + ": cannot be read", {}};
    std::string text(static_cast<size_t>(kMaxBytes) + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) return {{}, path + ": cannot be read", {}};
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > static_cast<size_t>(kMaxBytes))
        return {{}, path + ": grew past the limit while read" + limit, {}};
    return Parse(text, path);
}

CatalogueResult CatalogueLoader::Parse(const std::string& text, const std::string& sourceName) {
    // The JSON reader takes a NUL byte for the end of the text and would ignore everything after it.
    if (auto nul = text.find('\0'); nul != std::string::npos)
        return {{},
                sourceName + ": holds a NUL byte at byte " + std::to_string(nul) + "; a catalogue is plain text",
                {}};
    json root;
    try {
        ParseWatch watch;
        json::sax_parse(text, &watch);
        root = json::parse(text);
    } catch (const Refusal& refusal) {
        return {{}, sourceName + ": " + refusal.what, {}};
    } catch (const json::exception& e) {
        return {{}, sourceName + ": not valid JSON: " + WithoutTag(e.what()), {}};
    }
    if (!root.is_object()) return {{}, sourceName + ": must be a JSON object with a \"missions\" list", {}};
    Warnings warnings;
    WarnUnknown(root, {"missions"}, sourceName, warnings);
    auto list = root.find("missions");
    if (list == root.end()) return {{}, sourceName + ": field missions: is missing", {}};
    if (!list->is_array()) return {{}, sourceName + ": field missions: must be a list of missions", {}};
    if (list->size() < static_cast<size_t>(kMinMissions) || list->size() > static_cast<size_t>(kMaxMissions))
        return {{},
                sourceName + ": field missions: holds " + std::to_string(list->size()) + " missions; a catalogue has " +
                    std::to_string(kMinMissions) + " to " + std::to_string(kMaxMissions) +
                    " (level keys would collide beyond ten)",
                {}};

    std::vector<Mission> missions;
    for (size_t i = 0; i < list->size(); ++i) {
        Mission mission;
        if (auto why = ReadMission((*list)[i], i, sourceName, mission, warnings)) return {{}, *why, {}};
        missions.push_back(std::move(mission));
    }
    return {std::move(missions), "", std::move(warnings).Lines(sourceName)};
}
