// Carrying body keys from one feature to the next.
#include "rebuild/keys.h"

#include <set>

namespace rebuild {

std::vector<std::string> carry_keys(std::span<const std::string> old_keys,
                                    std::span<const std::optional<std::size_t>> origins, std::string_view feature_id) {
    std::vector<std::string> keys(origins.size());
    std::vector<bool> given(origins.size(), false);
    std::vector<bool> used(old_keys.size(), false);
    std::set<std::string, std::less<>> taken;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const auto& k = origins[i];
        if (!k || *k >= old_keys.size() || used[*k]) continue;
        used[*k] = true;
        keys[i] = old_keys[*k];
        given[i] = true;
        taken.insert(keys[i]);
    }
    // Fresh keys are not added to `taken`: the rising counter keeps them apart.
    std::size_t counter = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (given[i]) continue;
        std::string candidate;
        do {
            ++counter;
            candidate = counter == 1 ? std::string(feature_id)
                                     : std::string(feature_id) + "#" + std::to_string(counter);
        } while (taken.contains(candidate));
        keys[i] = std::move(candidate);
    }
    return keys;
}

}  // namespace rebuild
