// Dealing and mixing the pairs of tile types for a new board.
#include "board/rules/type_deck.h"

#include <cstddef>
#include <deque>
#include <utility>

namespace rules {

int TypeDeck::RepetitionCap(int pairs, int types) {
    if (types <= 0) return 0;
    return types > pairs ? 1 : pairs % types;
}

int TypeDeck::FillableCap(int pairs, int types) {
    const int cap = RepetitionCap(pairs, types);
    if (types <= 0 || pairs <= 0) return cap;
    const int pairsPerType = (pairs + types - 1) / types;  // the fewest pairs per type that fill the deck
    const int needed = 2 * (pairsPerType - 1);
    return cap >= needed ? cap : needed;
}

std::vector<int> TypeDeck::Deal(int cells, int types, const Draw& draw) {
    std::vector<int> deck;
    if (types <= 0 || cells < 2) return deck;
    const int pairs = cells / 2;
    // With the rules' cap some boards cannot be filled (drawing would never end); the least higher cap
    // that fills them is used instead, which leaves every other board exactly as the rules deal it.
    const int cap = FillableCap(pairs, types);
    std::vector<int> counts(static_cast<std::size_t>(types), 0);
    std::deque<int> drawn;
    for (int p = 0; p < pairs; ++p) {
        int v = draw(0, types);
        while (counts[static_cast<std::size_t>(v)] > cap) v = draw(0, types);
        counts[static_cast<std::size_t>(v)] += 2;
        drawn.push_back(v);
        drawn.push_front(v);
    }
    deck.assign(drawn.begin(), drawn.end());
    const int n = static_cast<int>(deck.size());
    for (int k = 0; k < n; ++k) {
        const int i = draw(0, n);
        const int j = draw(0, n);
        std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)]);
    }
    return deck;
}

}  // namespace rules
