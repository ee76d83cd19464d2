// Packing the rebuild reply (see rebuild_reply.h).
#include "lib/rebuild_reply.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "bridge/mesh.h"
#include "bridge/stop.h"
#include "lib/parse.h"
#include "model/report_writer.h"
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

// The linear tolerance is 0.0006 of the scene's size, held to 0.002..0.5 mm; the angle is always
// 0.35 rad. For example, 100 mm gives 0.06 mm, 1 mm clamps up to 0.002 mm and 1000 mm clamps down
// to 0.5 mm.
MeshTolerance reply_tolerance(double scene_size) { return {std::clamp(scene_size * 0.0006, 0.002, 0.5), 0.35}; }

std::string pack_reply(rebuild::Model& model) {
    // The model is not const because measuring the scene may fill in boxes the replay left
    // unmeasured.
    const MeshTolerance tol = reply_tolerance(rebuild::scene_size(model.shapes, model.measures));
    std::string out;
    out.reserve(1 << 20);
    // The report is written once, straight into the reply, and its length filled in after it.
    put_u32(out, 0);
    model::write_report(model.report, out);
    // The length excludes the 4-byte placeholder and is copied over it at offset 0.
    const auto json_length = static_cast<std::uint32_t>(out.size() - 4);
    std::memcpy(out.data(), &json_length, 4);
    while (out.size() % 4 != 0) out += ' ';
    put_u32(out, static_cast<std::uint32_t>(model.shapes.size()));
    for (const auto& body : model.shapes) {
        // A body without a mesh never fails the reply: its error text is dropped.
        if (const auto mesh = occt::tessellate(body, tol.lin, tol.ang)) {
            const auto bytes = mesh->bytes();
            put_u32(out, static_cast<std::uint32_t>(bytes.size()));
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        } else {
            // A zero length keeps the body's slot, so record i still belongs to body i.
            put_u32(out, 0);
        }
    }
    return out;
}

std::chrono::steady_clock::duration rebuild_limit() {
    constexpr std::chrono::seconds fallback{120};
    const char* text = std::getenv(kRebuildSecondsVariable);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // at most a year: anything longer is no limit a user means, and would overflow the clock
    if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 3.2e7) return fallback;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

std::expected<std::string, std::string> rebuild_blob(std::string doc, const rebuild::Cancel* cancel,
                                                     std::optional<std::chrono::steady_clock::duration> limit,
                                                     const std::string& own_path, rebuild::PrefixCache* cache) {
    const auto cancelled = [cancel]() -> std::optional<std::string> {
        if (cancel && cancel->cancelled()) return cancel->why();
        return std::nullopt;
    };
    // A job cancelled before it starts answers at once, without parsing.
    if (auto why = cancelled()) return std::unexpected(std::move(*why));
    auto parsed = parse(doc);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    // Swapping with an empty string frees the document's buffer before the replay.
    std::string().swap(doc);

    rebuild::Model model;
    {
        const rebuild::Stop stop(cancel, limit);
        const std::function<bool()> test = [&stop] { return stop.requested(); };
        const occt::StopScope scope(test);
        model = rebuild::rebuild_depth(*parsed, 0, &stop, own_path, cache);
    }
    if (auto why = cancelled()) return std::unexpected(std::move(*why));
    const rebuild::Stop meshing(cancel, limit);
    const std::function<bool()> test = [&meshing] { return meshing.requested(); };
    const occt::StopScope scope(test);
    std::string reply = pack_reply(model);
    // A cancel that lands during meshing wins over the packed reply.
    if (auto why = cancelled()) return std::unexpected(std::move(*why));
    return reply;
}

}  // namespace lib
