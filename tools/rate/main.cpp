// rate: the level rater for designers. Plays every level of a catalogue many times on the rules core
// alone and prints the pace each level asks of a player (see level_rating.h and README's "Rating levels").
#include <iostream>
#include <string>
#include <vector>

#include "rate_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return rate::Run(args, std::cout, std::cerr);
}
