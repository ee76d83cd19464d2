// Fuzz target over mesh to solid in the replay: the input bytes are decoded into one mesh of the
// kernel document (coordinates on a small grid or raw float bits, so NaN, infinities and
// denormals come in; indices inside, at or far past the vertex count; lists that are not whole
// triples; now and then a closed cube among them), which one or two meshSolid features turn into
// solids, without the JSON reader in between. A crash, a leak, an escaping exception, a feature
// without exactly one status, or a corrupt mesh reported as built is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "kernel_docs.h"
#include "lib/rebuild_reply.h"
#include "model/document.h"
#include "rebuild/replay.h"

namespace {

// Reads the input front to back, a byte or a 4-byte word at a time through memcpy (never through
// a cast pointer, so any alignment and any length is safe); past the end every read is zero.
class Decoder {
public:
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        unsigned char b[4] = {0, 0, 0, 0};
        const std::size_t n = at_ < size_ ? std::min<std::size_t>(4, size_ - at_) : 0;
        if (n) std::memcpy(b, data_ + at_, n);
        at_ += n;
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    float raw_float() {
        const std::uint32_t bits = word();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A decoded mesh and whether the decoder spoiled it in a way the service must refuse.
struct Decoded {
    model::MeshData mesh;
    bool corrupt = false;
};

Decoded decode(Decoder& in) {
    Decoded out;
    out.mesh.id = "m0";
    const std::uint8_t flags = in.byte();
    const std::size_t vertices = in.byte() % 16;
    const std::size_t triangles = in.byte() % 24;
    for (std::size_t i = 0; i < vertices * 3; ++i) {
        const std::uint8_t c = in.byte();
        const float v = c < 240 ? static_cast<float>(c % 5) * 5.0f : in.raw_float();
        if (!std::isfinite(v)) out.corrupt = true;
        out.mesh.positions.push_back(v);
    }
    for (std::size_t i = 0; i < triangles * 3; ++i) {
        const std::uint8_t c = in.byte();
        out.mesh.indices.push_back(c < 255 ? static_cast<std::uint32_t>(c % (vertices + 1)) : in.word());
    }
    if (flags & 1) {
        // a closed cube after the soup, its indices moved past the soup's vertices
        const kdoc::MeshArrays cube = kdoc::cube_mesh({40, 0, 0}, 10);
        const auto base = static_cast<std::uint32_t>(out.mesh.positions.size() / 3);
        out.mesh.positions.insert(out.mesh.positions.end(), cube.positions.begin(), cube.positions.end());
        for (std::uint32_t i : cube.indices) out.mesh.indices.push_back(i + base);
    }
    // an index at the soup's vertex count names the cube's first corner when the cube is there
    const std::size_t corners = out.mesh.positions.size() / 3;
    for (std::uint32_t i : out.mesh.indices)
        if (i >= corners) out.corrupt = true;
    if (flags & 2) {
        out.mesh.positions.push_back(1);
        out.corrupt = true;
    }
    if (flags & 4) {
        out.mesh.indices.push_back(0);
        out.corrupt = true;
    }
    return out;
}

model::Feature mesh_solid(std::string id, std::string mesh) {
    return {std::move(id), model::Kind{model::kinds::MeshSolid{std::move(mesh)}}, false, {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Decoder in(data, size);
    Decoded decoded = decode(in);
    const bool named = (in.byte() & 7) != 0;
    model::Document doc;
    doc.meshes.push_back(std::move(decoded.mesh));
    doc.features.push_back(mesh_solid("ms", named ? "m0" : "nope"));
    doc.features.push_back(mesh_solid("again", "m0"));
    rebuild::Model model = rebuild::rebuild_depth(doc, 0);
    if (model.report.features.size() != doc.features.size()) std::abort();
    for (std::size_t i = 0; i < doc.features.size(); ++i) {
        const auto& s = model.report.features[i];
        if (s.id != doc.features[i].id || s.ok == s.error.has_value()) std::abort();
    }
    if (decoded.corrupt && (model.report.features[0].ok || model.report.features[1].ok)) std::abort();
    if (model.report.bodies.size() != model.shapes.size()) std::abort();
    const std::string reply = lib::pack_reply(model);
    if (reply.size() < 8 || reply.size() % 4 != 0) std::abort();
    return 0;
}
