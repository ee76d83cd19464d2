// The kernel document as the service holds it after reading.
// (Provisional: the features keep only their id and suppressed flag until the kind records exist.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

struct Feature {
    std::string id;
    bool suppressed = false;
};

struct MeshData {
    std::string id;
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

struct Document {
    std::vector<Feature> features;
    std::vector<MeshData> meshes;
};

}  // namespace model
