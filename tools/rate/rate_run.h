// The rater's command line: reads the catalogue, rates every level in catalogue order and prints one line
// a level and the summary. Bad arguments or a refused catalogue give one clear message and no table.
//
//   rate --catalogue FILE [--boards N] [--seed S] [--pictures N]
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rate {

constexpr int kDefaultBoards = 200;
constexpr int kMostBoards = 100000;

// The exit code: 0 rated, 1 the catalogue or its pictures were refused, 2 bad arguments.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rate
