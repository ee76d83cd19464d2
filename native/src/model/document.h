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
// `canonical` is what the replay of the feature depends on as the document wrote it: the id, the
// suppressed flag, the kind and the text of each field the kind reads, in key order (never a key
// the kind skips, such as the feature's name). Two features of equal canonical texts replay alike;
// it is empty for a feature that was not read from text.
struct Feature {
    std::string id;
    Kind kind;
    bool suppressed = false;
    std::string canonical;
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
