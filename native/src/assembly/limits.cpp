// The refusals of assembly requests beyond reach (see assembly_limits.h).
#include "assembly/limits.h"

namespace assembly {

// Commas are inserted from the right: 1234567 gets one at 4 ("1234,567"), then one at 1
// ("1,234,567"); below 1000 nothing changes.
std::string grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::optional<std::string> refuse_pairs(std::size_t pairs) {
    // The limit itself is allowed: exactly 5,000 pairs pass.
    if (pairs <= kMostPairs) return std::nullopt;
    return "the interference check would test " + grouped(pairs) + " pairs of overlapping bodies, more than the " +
           grouped(kMostPairs) + " one check may test";
}

std::optional<std::string> refuse_faces(std::size_t faces) {
    if (faces <= kMostProjectedFaces) return std::nullopt;
    return "the projection would project " + grouped(faces) + " faces, more than the " + grouped(kMostProjectedFaces) +
           " one projection may project";
}

}  // namespace assembly
