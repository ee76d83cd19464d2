// The name check as FNV-1a: the key's bytes, the part's, then the inode number's eight bytes from
// the lowest.
#include "model/name_check.h"

namespace model {

std::string name_check(std::string_view key, std::string_view part, std::uint64_t inode) {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (char c : key) mix(static_cast<unsigned char>(c));
    for (char c : part) mix(static_cast<unsigned char>(c));
    for (int shift = 0; shift < 64; shift += 8) mix(static_cast<unsigned char>(inode >> shift));
    static const char* hex = "0123456789abcdef";
    std::string out(kNameCheckLength, '0');
    for (std::size_t k = 0; k < kNameCheckLength; ++k) out[k] = hex[(h >> (60 - 4 * k)) & 15];
    return out;
}

}  // namespace model
