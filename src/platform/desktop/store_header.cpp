// The SQLite file header's fields that decide whether SQLite reads and writes the file at all.
#include "platform/desktop/store_header.h"

#include <algorithm>
#include <cstring>

namespace desktop {
namespace {
unsigned long BigEndian(const unsigned char* bytes, int count) {
    unsigned long value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}
}  // namespace

std::string SqliteHeaderDamage(const unsigned char* header, std::size_t length, long long fileSize) {
    if (length == 0) return "it is empty";
    if (std::memcmp(header, "SQLite format 3", std::min<std::size_t>(16, length)) != 0)
        return "it is not an SQLite database";
    if (length < kSqliteHeaderSize) return "its header is cut short";
    long pageSize = static_cast<long>(BigEndian(header + 16, 2));
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return "its header is damaged";
    // 1: a rollback journal, 2: a write-ahead journal. Any other write version makes SQLite treat the
    // file as read-only, any other read version makes it refuse the file.
    for (int at : {18, 19})
        if (header[at] != 1 && header[at] != 2)
            return "its header is damaged (file format version " + std::to_string(header[at]) + " at byte " +
                   std::to_string(at) + ")";
    const unsigned long schemaFormat = BigEndian(header + 44, 4);
    if (schemaFormat < 1 || schemaFormat > 4)
        return "its header is damaged (schema format " + std::to_string(schemaFormat) + ")";
    if (fileSize % pageSize != 0)
        return "it is cut short: " + std::to_string(fileSize) + " bytes is not a whole number of " +
               std::to_string(pageSize) + "-byte pages";
    return {};
}

}  // namespace desktop
