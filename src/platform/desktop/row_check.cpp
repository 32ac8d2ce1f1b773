// CRC-32 (the polynomial of zip and PNG) over a row laid out without ambiguity: the key's length and
// bytes, the kind, then the value's bytes, numbers little-endian.
#include "platform/desktop/row_check.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace desktop {
namespace {

// Feeds a preference's key, variant index and value through one running CRC, a byte at a time,
// using a table built on first use. Field order, word widths and variant index all shape the
// result, so changing any of them makes checks computed earlier stop matching.
const std::array<std::uint32_t, 256>& Table() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Low bit first: n = 128 shifts down to 1 in seven steps, and the eighth gives
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

class Crc32 {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) crc_ = Table()[(crc_ ^ bytes[i]) & 0xFF] ^ (crc_ >> 8);
    }
    void AddWord(std::uint32_t word) {
        // Shifts, not a memory copy, fix the order on any host: 0x01020304 goes in as 04 03 02 01.
        const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                        static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
        Add(bytes, sizeof bytes);
    }
    // The final inversion is not stored, so more data can still be added afterwards.
    std::uint32_t value() const { return crc_ ^ 0xFFFFFFFFu; }

private:
    std::uint32_t crc_ = 0xFFFFFFFFu;
};

}  // namespace

std::uint32_t RowCheck(const std::string& key, const engine::PrefValue& value) {
    Crc32 crc;
    crc.AddWord(static_cast<std::uint32_t>(key.size()));
    crc.Add(key.data(), key.size());
    crc.AddWord(static_cast<std::uint32_t>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        crc.AddWord(static_cast<std::uint32_t>(*i));
    } else if (const float* f = std::get_if<float>(&value)) {
        // NaNs with different payload bits must give one check value.
        const float canonical = std::isnan(*f) ? std::numeric_limits<float>::quiet_NaN() : *f;
        std::uint32_t bits;
        std::memcpy(&bits, &canonical, sizeof bits);
        crc.AddWord(bits);
    } else {
        const std::string& text = std::get<std::string>(value);
        // An empty text still adds four zero bytes here.
        crc.AddWord(static_cast<std::uint32_t>(text.size()));
        crc.Add(text.data(), text.size());
    }
    return crc.value();
}

}  // namespace desktop
