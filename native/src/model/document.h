// The kernel document as the service holds it after reading: the features in replay order and the
// triangle meshes that "Mesh to Solid" features name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/json_reader.h"
#include "model/kind.h"

namespace model {

// One feature: its id, its kind with the kind's fields, and whether it is left out of the replay.
struct Feature {
    std::string id;
    Kind kind;
    bool suppressed = false;
};

// One triangle mesh: x, y, z per vertex, three vertex numbers per triangle.
struct MeshData {
    std::string id;
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

struct Document {
    std::vector<Feature> features;
    std::vector<MeshData> meshes;
};

// Readers over one JSON value; they throw json::ReadError. read_document (document_reader.h) is
// the entry for a whole text.
void read_value(json::Reader& r, Feature& out);
void read_value(json::Reader& r, MeshData& out);
void read_value(json::Reader& r, Document& out);

}  // namespace model
