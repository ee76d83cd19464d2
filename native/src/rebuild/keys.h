// Body keys: a body's name across rebuilds. A body keeps the key of the body it descends from; a
// new body gets the id of the feature that made it, then the id with "#2", "#3" ... for the
// further ones, skipping any text already taken.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rebuild {

// `old_keys` has one key per body as the feature began; `origins` one entry per body after it:
// the index that body had before the feature, or none for a new body. An origin claimed twice
// stays with the first body that claims it; the other counts as new.
std::vector<std::string> carry_keys(std::span<const std::string> old_keys,
                                    std::span<const std::optional<std::size_t>> origins, std::string_view feature_id);

}  // namespace rebuild
