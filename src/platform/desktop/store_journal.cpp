// The write-ahead journal's frames and their checksums, read as SQLite's file format lays them out: a
// 32-byte header (magic, version, page size, checkpoint number, two salts, a checksum), then frames of a
// 24-byte header (page number, the store's size after a commit, the salts, a running checksum) and a page.
#include "platform/desktop/store_journal.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace desktop {
namespace {
constexpr std::uint32_t kMagicLittle = 0x377f0682;
constexpr std::uint32_t kMagicBig = 0x377f0683;
constexpr std::size_t kHeader = 32;
constexpr std::size_t kFrameHeader = 24;
constexpr long long kLargest = 64ll << 20;  // a journal of this game's store is a few hundred kilobytes

std::uint32_t Big32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Sum {
    std::uint32_t s0 = 0, s1 = 0;
    bool operator==(const Sum&) const = default;
};

// SQLite's journal checksum over count bytes (a multiple of 8), words in the byte order the magic names.
Sum Checksum(Sum sum, const unsigned char* p, std::size_t count, bool bigEndian) {
    auto word = [&](const unsigned char* q) {
        return bigEndian ? Big32(q)
                         : std::uint32_t(q[3]) << 24 | std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
    };
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        sum.s0 += word(p + i) + sum.s1;
        sum.s1 += word(p + i + 4) + sum.s0;
    }
    return sum;
}

std::string ReadAll(const std::string& path, long long cap) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const long long size = in.tellg();
    if (size < 0 || size > cap) return {};
    in.seekg(0);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

bool JournalDamagedAfterItsCopy(const std::string& storePath, const std::string& journalPath) {
    const std::string journal = ReadAll(journalPath, kLargest);
    if (journal.size() < kHeader) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(journal.data());
    const std::uint32_t magic = Big32(bytes);
    if (magic != kMagicLittle && magic != kMagicBig) return false;
    const bool bigEndian = magic == kMagicBig;
    const std::size_t pageSize = Big32(bytes + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    const Sum headerSum{Big32(bytes + 24), Big32(bytes + 28)};
    if (!(Checksum({}, bytes, 24, bigEndian) == headerSum)) return false;

    // Each frame is checked against the running checksum the frame before it stored, so a damaged frame
    // is told apart from the frames after it. A frame of other salts belongs to an older round.
    bool damaged = false;
    // Page number -> where its last frame's page bytes are, none when that frame is the damaged one (as
    // its own header names the page: a damaged page number only makes the comparison below fail).
    std::map<std::uint32_t, std::optional<std::size_t>> last;
    Sum previous = headerSum;
    for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= journal.size(); at += kFrameHeader + pageSize) {
        const unsigned char* frame = bytes + at;
        if (Big32(frame + 8) != Big32(bytes + 16) || Big32(frame + 12) != Big32(bytes + 20)) break;
        const Sum stored{Big32(frame + 16), Big32(frame + 20)};
        const Sum computed = Checksum(Checksum(previous, frame, 8, bigEndian), frame + kFrameHeader, pageSize,
                                      bigEndian);
        const std::uint32_t page = Big32(frame);
        const bool intact = computed == stored;
        damaged = damaged || !intact;
        if (page > 0) last[page] = intact ? std::optional<std::size_t>(at + kFrameHeader) : std::nullopt;
        previous = stored;
    }
    if (!damaged) return false;

    const std::string store = ReadAll(storePath, kLargest * 4);
    int compared = 0;
    for (const auto& [page, offset] : last) {
        if (!offset) continue;
        const std::size_t from = (page - 1) * pageSize;
        if (from + pageSize > store.size() || store.compare(from, pageSize, journal, *offset, pageSize) != 0)
            return false;
        ++compared;
    }
    return compared > 0;
}

}  // namespace desktop
