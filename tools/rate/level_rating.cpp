// The level rater's play: deal, pairs, slides, shuffles, all through the rules core.
#include "level_rating.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>

#include "board/rules/board.h"
#include "board/rules/connection.h"
#include "board/rules/new_board.h"
#include "board/rules/removal.h"
#include "board/rules/shift.h"
#include "board/rules/shuffle.h"
#include "play/rules/countdown.h"

namespace rate {

namespace {

// Scrambles all 64 bits so that neighbouring inputs, such as one board number and the next, give
// unrelated outputs. It is one to one, so distinct inputs never collide, and 0 stays 0.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// About 0.317 s on a sliding level. The map rebuild is not added, because it ends while the tiles
// still glide.
double PairDelay(MoveMode mode) { return mode == MoveMode::Idle ? 0.0 : kFrameSeconds + kGlideSeconds; }

double ShuffleWait(MoveMode mode) { return std::max(0.0, kFrameSeconds + kMapRebuildSeconds - PairDelay(mode)); }

double BoardPace(const BoardPlay& play, float countdown, MoveMode mode) {
    // An uncleared board ranks below every positive pace in NineInTen. Refusing zero pairs also
    // keeps the divisor above zero.
    if (!play.cleared || play.pairs == 0) return 0.0;
    const double delays = (play.pairs - 1) * PairDelay(mode) + play.shuffles * ShuffleWait(mode);
    return (static_cast<double>(countdown) - delays) / (play.pairs + play.shuffles);
}

BoardPlay PlayBoard(const LevelSpec& level, int pictures, std::uint64_t seed) {
    // The generator takes a 32-bit seed, so the upper half is folded in to let both halves count.
    std::mt19937 generator(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    const rules::Draw draw = [&generator](int lo, int hi) {
        // The upper bound is exclusive: (0, 3) gives 0, 1 or 2. An empty range returns lo without
        // using up a random number. The distribution's algorithm belongs to the standard library,
        // so another library may deal other boards from the same seed.
        return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi - 1)(generator);
    };
    rules::Board board = rules::NewBoard(level.width, level.height, pictures, kShuffleAttempts, draw);
    BoardPlay play;
    while (!board.tiles.empty()) {
        const std::optional<rules::Pair> pair = rules::FirstPair(board);
        if (!pair) return play;  // a shuffle always leaves a pair, so this is a fault of the rules
        // Both tiles are copied before the removal, because ShiftSteps needs them after they have
        // left the board.
        const rules::Tile first = board.tiles[pair->first];
        const rules::Tile second = board.tiles[pair->second];
        rules::RemovePair(board, pair->first, pair->second);
        ++play.pairs;
        // Leaves before the pair check, so a cleared board is never charged a shuffle.
        if (board.tiles.empty()) break;
        for (const rules::Step& step : rules::ShiftSteps(board, level.moveMode, first, second))
            rules::ApplyStep(board, step);
        // Must follow the last step and precede AnyPair, so that pairs are sought on the slid
        // positions.
        rules::RebuildMap(board);
        if (!rules::AnyPair(board)) {
            rules::ShuffleUntilPair(board, kShuffleAttempts, draw);
            // One call counts as one shuffle, however many passes it took.
            ++play.shuffles;
        }
    }
    play.cleared = true;
    return play;
}

LevelRating RateLevel(const LevelSpec& level, int pictures, int boards, std::uint64_t seed) {
    LevelRating rating;
    rating.spec = level;
    rating.countdown = rules::LevelTime(level.width, level.height, level.moveMode);
    std::vector<double> paces;
    paces.reserve(static_cast<std::size_t>(boards));
    // Unsigned arithmetic wraps harmlessly here. The factor on the mission keeps mission 1 level 0
    // (1000003) apart from mission 0 level 1 (1).
    const std::uint64_t levelSeed = Mix(seed * 0x9E3779B97F4A7C15ull +
                                        static_cast<std::uint64_t>(level.mission) * 1000003u +
                                        static_cast<std::uint64_t>(level.level));
    for (int b = 0; b < boards; ++b) {
        // The seed depends on the board's number and not on how many are played, so a longer run
        // repeats the shorter run's boards and adds to them.
        const BoardPlay play = PlayBoard(level, pictures, Mix(levelSeed + static_cast<std::uint64_t>(b) + 1));
        ++rating.boards;
        rating.shuffles += play.shuffles;
        rating.mostShuffles = std::max(rating.mostShuffles, play.shuffles);
        if (play.shuffles > 0) ++rating.shuffledBoards;
        paces.push_back(BoardPace(play, rating.countdown, level.moveMode));
    }
    rating.pace = NineInTen(std::move(paces));
    return rating;
}

double NineInTen(std::vector<double> paces) {
    if (paces.empty()) return 0.0;
    // The boards from the most forgiving down: the pace of the one at nine tenths of the way.
    std::sort(paces.begin(), paces.end(), std::greater<>());
    // Rounded up, so at least nine tenths of the boards have this pace or a slower one: 20 boards
    // give 18, hence index 17, and 5 boards give ceil(4.5) = 5, the least forgiving.
    const auto keep = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(paces.size())));
    return paces[std::max<std::size_t>(keep, 1) - 1];
}

const char* ModeName(MoveMode mode) {
    // The order must follow MoveMode's values, since the mode is used as the index. A new mode
    // needs a name here and a higher bound below, or it prints as "?".
    static const char* const kNames[] = {"Idle", "Left", "Right", "Up", "Down", "OutToIn", "InToOut"};
    const auto index = static_cast<int>(mode);
    return index >= 0 && index < 7 ? kNames[index] : "?";
}

namespace {
std::string Name(const LevelRating& r) {
    char text[96];
    std::snprintf(text, sizeof text, "mission %d level %d (%dx%d %s)", r.spec.mission + 1, r.spec.level + 1,
                  r.spec.width, r.spec.height, ModeName(r.spec.moveMode));
    return text;
}
}  // namespace

std::string RatingLine(const LevelRating& r) {
    char size[16];
    std::snprintf(size, sizeof size, "%dx%d", r.spec.width, r.spec.height);
    // A rating without boards prints zeros instead of dividing by zero.
    const double share = r.boards ? 100.0 * r.shuffledBoards / r.boards : 0.0;
    const double perBoard = r.boards ? static_cast<double>(r.shuffles) / r.boards : 0.0;
    char line[160];
    // The column widths must agree with the header printed by Run: 9.0f and " s" together fill its
    // 11 characters for the countdown.
    std::snprintf(line, sizeof line, "%-7d %-5d %-6s %-8s %8.0f%% %9.2f %5d %9.0f s %7.2f s", r.spec.mission + 1,
                  r.spec.level + 1, size, ModeName(r.spec.moveMode), share, perBoard, r.mostShuffles, r.countdown,
                  r.pace);
    return line;
}

std::vector<std::string> Summary(const std::vector<LevelRating>& ratings) {
    std::vector<std::string> lines;
    if (ratings.empty()) return lines;
    // The first met wins a tie, so the summary reads in catalogue order.
    const LevelRating* hardest = &ratings.front();
    const LevelRating* easiest = &ratings.front();
    for (const LevelRating& r : ratings) {
        // A smaller pace is harder, as it leaves the player less time for each pair.
        if (r.pace < hardest->pace) hardest = &r;
        if (r.pace > easiest->pace) easiest = &r;
    }
    char text[200];
    std::snprintf(text, sizeof text, "Hardest: %s, %.2f s a pair", Name(*hardest).c_str(), hardest->pace);
    lines.emplace_back(text);
    std::snprintf(text, sizeof text, "Easiest: %s, %.2f s a pair", Name(*easiest).c_str(), easiest->pace);
    lines.emplace_back(text);
    std::vector<std::string> easier;
    for (std::size_t i = 1; i < ratings.size(); ++i) {
        const LevelRating& before = ratings[i - 1];
        const LevelRating& r = ratings[i];
        // Compares neighbours in the list, so the ratings must come in play order. A mission's
        // first level is skipped, and an equal pace does not count as easier.
        if (r.spec.mission != before.spec.mission || !(r.pace > before.pace)) continue;
        std::snprintf(text, sizeof text, "  %s: %.2f s a pair, after %.2f s", Name(r).c_str(), r.pace, before.pace);
        easier.emplace_back(text);
    }
    if (easier.empty()) {
        lines.emplace_back("No level is easier than the level before it in its mission.");
    } else {
        lines.emplace_back("Easier than the level before it in its mission (" + std::to_string(easier.size()) + "):");
        lines.insert(lines.end(), easier.begin(), easier.end());
    }
    return lines;
}

}  // namespace rate
