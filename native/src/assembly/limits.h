// What one assembly request may take on. A request whose work is plainly beyond reach is refused
// before any of it starts, with a message naming the limit, rather than left to run into the
// wall-clock limit while it holds a worker and memory: the interference check by the pairs of
// bodies whose boxes overlap (each a Boolean), the projection by the faces it hands the hidden-line
// removal (each placement of a part's face counted).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace assembly {

inline constexpr std::size_t kMostPairs = 5'000;
inline constexpr std::size_t kMostProjectedFaces = 200'000;

// The refusal of an interference check that would test `pairs` pairs, or nothing within the limit.
std::optional<std::string> refuse_pairs(std::size_t pairs);
// The refusal of a projection of `faces` faces, or nothing within the limit.
std::optional<std::string> refuse_faces(std::size_t faces);

// A count with thousands separated by commas: "19,900".
std::string grouped(std::size_t n);

}  // namespace assembly
