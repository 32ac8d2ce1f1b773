/*
 * Turns the command line into a rated catalogue: the arguments are parsed, the catalogue is loaded
 * and the number of tile pictures is settled before any level is played. Each level is then rated
 * and its line written, while the rating is kept for the closing summary. Results go to one
 * stream, and errors and warnings to the other. The exit code is 2 for unusable arguments, 1 for
 * an unusable file and 0 for a finished run.
 */
#include "rate_run.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "level_rating.h"
#include "progress/catalogue_loader.h"
#include "progress/rules/progress_rules.h"

namespace rate {

namespace {

const char* const kUsage = "usage: rate --catalogue FILE [--boards N] [--seed S] [--pictures N]\n";

struct Options {
    std::string catalogue;
    int boards = kDefaultBoards;
    std::uint64_t seed = 1;
    std::optional<int> pictures;
};

// Digits only, checked first because strtoull would also take leading spaces and signs, and would
// turn "-1" into a huge value.
std::optional<unsigned long long> Number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would be
    // mistaken for a new one.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return value;
}

// The options, or the reason they are not usable.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--catalogue" || arg == "--boards" || arg == "--seed" || arg == "--pictures") {
            if (!hasValue) return arg + " needs a value";
            // Steps past the value, so the loop does not read it as an option. In "--boards
            // --seed" the second word is taken as the number and refused. A repeated option keeps
            // its last value.
            const std::string& value = args[++i];
            if (arg == "--catalogue") {
                options.catalogue = value;
                continue;
            }
            const auto n = Number(value);
            if (!n) return arg + " takes a whole number, not \"" + value.substr(0, 40) + "\"";
            if (arg == "--seed") {
                options.seed = *n;
            } else if (arg == "--boards") {
                // The range is checked on the wide value, before the cast to int could cut it.
                if (*n < 1 || *n > static_cast<unsigned long long>(kMostBoards))
                    return "--boards takes 1 to " + std::to_string(kMostBoards) + " boards a level, not " + value;
                options.boards = static_cast<int>(*n);
            } else {
                if (*n < 1 || *n > 1000) return "--pictures takes 1 to 1000 pictures, not " + value;
                options.pictures = static_cast<int>(*n);
            }
            continue;
        }
        return "unknown argument \"" + arg.substr(0, 40) + "\"";
    }
    if (options.catalogue.empty()) return "--catalogue FILE is needed (the shipped one is data/missions.json)";
    return std::nullopt;
}

// How many tile pictures the boards draw from: the game's list beside the catalogue, unless told.
std::optional<int> Pictures(const Options& options, std::string& why) {
    // A given number wins outright, and the list is then not opened.
    if (options.pictures) return options.pictures;
    // data/missions.json leads to data/tile_pictures.json, whatever the working directory of the
    // run.
    const auto path = std::filesystem::path(options.catalogue).parent_path() / "tile_pictures.json";
    std::ifstream file(path);
    if (!file) {
        why = path.string() + ": cannot be read; give the number of tile pictures with --pictures N";
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an array and so
    // fails the next check.
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    if (!list.is_array() || list.empty()) {
        why = path.string() + ": is not a list of tile pictures; give their number with --pictures N";
        return std::nullopt;
    }
    return static_cast<int>(list.size());
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    // A value here is the reason for refusal; an empty result means the options can be used.
    if (const auto why = Parse(args, options)) {
        err << "rate: " << *why << "\n" << kUsage;
        return 2;
    }
    const CatalogueResult catalogue = CatalogueLoader::Load(options.catalogue);
    if (!catalogue.ok()) {
        err << "rate: " << catalogue.error << "\n";
        return 1;
    }
    // Warnings do not stop the run, and they stay out of the report's stream.
    for (const std::string& warning : catalogue.warnings) err << "rate: " << warning << "\n";
    std::string why;
    const std::optional<int> pictures = Pictures(options, why);
    if (!pictures) {
        err << "rate: " << why << "\n";
        return 1;
    }

    out << "Level rater: " << options.boards << " boards a level (seed " << options.seed << "), " << *pictures
        << " tile pictures. Pace: the slowest steady time a pair at which 9 boards in 10 are cleared within the "
           "countdown, counting shuffles and the game's own delays.\n";
    char header[160];
    // These widths must match those in RatingLine, or the columns drift apart.
    std::snprintf(header, sizeof header, "%-7s %-5s %-6s %-8s %9s %9s %5s %11s %9s", "mission", "level", "size", "mode",
                  "shuffled", "shuffles", "most", "countdown", "pace");
    out << header << "\n";
    std::vector<LevelRating> ratings;
    for (const Mission& mission : catalogue.missions)
        for (const Level& level : rules::ExpandLevels(mission.ID, mission.levels)) {
            const LevelSpec spec{level.MissionID, level.ID, level.width, level.height, level.moveMode};
            // Every level gets the same run seed; RateLevel mixes in the mission and level numbers
            // to tell them apart.
            ratings.push_back(RateLevel(spec, *pictures, options.boards, options.seed));
            out << RatingLine(ratings.back()) << "\n";
        }
    // Needs the ratings in catalogue order, as the loops above leave them, because Summary
    // compares each level with the one before it.
    for (const std::string& line : Summary(ratings)) out << line << "\n";
    return 0;
}

}  // namespace rate
