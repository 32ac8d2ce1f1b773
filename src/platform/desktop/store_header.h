// The first 100 bytes of an SQLite file, judged before SQLite opens it. SQLite refuses some damaged
// headers with errors that look like trouble of the moment (a write version it does not know makes the
// file read-only, an unknown schema format is "unsupported"), so such a file would be kept in place and
// never written again. Judged here, they read as what they are: a damaged store.
#pragma once

#include <cstddef>
#include <string>

namespace desktop {

constexpr std::size_t kSqliteHeaderSize = 100;

// Empty when the header is one SQLite reads and writes; otherwise what is wrong, for the log.
// length: how many header bytes the file has (up to kSqliteHeaderSize); fileSize: the file's length.
std::string SqliteHeaderDamage(const unsigned char* header, std::size_t length, long long fileSize);

}  // namespace desktop
