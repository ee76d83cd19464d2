// Packing the rebuild reply (see rebuild_reply.h).
#include "lib/rebuild_reply.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lib/parse.h"
#include "model/report_writer.h"
#include "occt/error.h"
#include "plovex_occt.h"
#include "rebuild/replay.h"
#include "rebuild/scene.h"

namespace lib {

namespace {

void put_u32(std::string& out, std::uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

}  // namespace

MeshTolerance reply_tolerance(double scene_size) { return {std::clamp(scene_size * 0.0006, 0.002, 0.5), 0.35}; }

std::string pack_reply(const rebuild::Model& model) {
    const MeshTolerance tol = reply_tolerance(rebuild::scene_size(model.shapes));
    std::string json;
    json.reserve(128);
    model::write_report(model.report, json);

    std::string out;
    out.reserve(1 << 20);
    put_u32(out, static_cast<std::uint32_t>(json.size()));
    out += json;
    while (out.size() % 4 != 0) out += ' ';
    put_u32(out, static_cast<std::uint32_t>(model.shapes.size()));
    for (const auto& body : model.shapes) {
        unsigned char* blob = nullptr;
        std::size_t size = 0;
        if (px_tessellate(body.id(), &blob, &size, tol.lin, tol.ang) == 1) {
            put_u32(out, static_cast<std::uint32_t>(size));
            out.append(reinterpret_cast<const char*>(blob), size);
            px_buffer_free(blob);
        } else {
            (void)occt::last_error();  // read and dropped: a body without a mesh never fails the reply
            put_u32(out, 0);
        }
    }
    return out;
}

std::expected<std::string, std::string> rebuild_blob(std::string doc) {
    auto parsed = parse(doc);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    std::string().swap(doc);
    const rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    return pack_reply(model);
}

}  // namespace lib
