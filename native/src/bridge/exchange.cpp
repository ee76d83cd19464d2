// Data exchange over the kernel: the service's lists become the kernel's flat texts and arrays
// (names joined with line feeds, colours 3 doubles per body with a red of -1 for none).
#include "bridge/exchange.h"

#include <cmath>

#include "bridge/error.h"
#include "plovex_occt.h"

namespace occt {

namespace {

// The exact text export_assembly returns when an instance placement fails rigid(); the header
// promises this wording.
constexpr std::string_view kNotRigid = "placement is not a rigid motion";

// The names joined with line feeds, each line feed inside a name made a blank; `count` entries,
// a missing one empty.
std::string joined(std::span<const std::string> names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += '\n';
        if (i >= names.size()) continue;
        for (char c : names[i]) out += c == '\n' ? ' ' : c;
    }
    return out;
}

// Appends to `out` without clearing it, so export_assembly can gather all parts into one array.
// Example: colours {{1,0,0}} with count 2 appends 1,0,0,-1,-1,-1. Entries beyond `count` are
// ignored.
void flatten(std::span<const Colour> colours, std::size_t count, std::vector<double>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i < colours.size() && colours[i]) out.insert(out.end(), colours[i]->begin(), colours[i]->end());
        else out.insert(out.end(), {-1.0, -1.0, -1.0});
    }
}

// The kernel answers nonzero on success. On zero, the calling thread's error text is read, so this
// must follow the px_ call directly on the same thread.
Done done_or_error(int ok) {
    if (ok) return {};
    return std::unexpected(last_error());
}

}  // namespace

// Checks that the Gram matrix of the rotation's columns is the identity, and that the determinant
// is positive. Example: a scale of 2 gives a dot of 4 and is refused. The mirror diag(1,1,-1)
// passes the dot test but has determinant -1 and is refused.
bool rigid(std::span<const double, 12> m) {
    // Rows start at 0, 4 and 8; elements 3, 7 and 11 are the translation and are only checked for
    // finiteness.
    const double r[3][3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
    // Runs first because a NaN makes every `> 1e-6` comparison false and would otherwise pass the
    // orthonormal test.
    for (double v : m)
        if (!std::isfinite(v)) return false;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const double dot = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b];
            if (std::abs(dot - (a == b ? 1.0 : 0.0)) > 1e-6) return false;
        }
    }
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                       r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                       r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    return det > 0;
}

Done export_cad(std::span<const Shape> shapes, std::span<const std::string> names, std::span<const Colour> colours,
                const std::string& name, bool iges, const std::string& path) {
    std::vector<int> ids;
    for (const Shape& s : shapes) ids.push_back(s.id());
    std::vector<double> flat;
    // Colours are padded or cut to one triple per shape. With no shapes `flat` stays empty and the
    // kernel gets nullptr.
    flatten(colours, shapes.size(), flat);
    // At least one entry is joined, so with no shapes a first name still goes through. cpath also
    // refuses a NUL inside names, with its "invalid path" text.
    auto names_c = cpath(joined(names, std::max<std::size_t>(shapes.size(), 1)));
    if (!names_c) return std::unexpected(names_c.error());
    auto name_c = cpath(name);
    if (!name_c) return std::unexpected(name_c.error());
    auto path_c = cpath(path);
    if (!path_c) return std::unexpected(path_c.error());
    return done_or_error(px_export_cad(static_cast<int>(ids.size()), ids.data(), names_c->c_str(),
                                       flat.empty() ? nullptr : flat.data(), name_c->c_str(), iges ? 1 : 0,
                                       path_c->c_str()));
}

Done Shape::export_stl(const std::string& path, double deflection) const {
    auto path_c = cpath(path);
    if (!path_c) return std::unexpected(path_c.error());
    return done_or_error(px_export_stl(id_, path_c->c_str(), deflection));
}

Result import_step(const std::string& path) {
    auto path_c = cpath(path);
    if (!path_c) return std::unexpected(path_c.error());
    return wrap(px_import_step(path_c->c_str()));
}

Result import_step_in_process(const std::string& path) {
    auto path_c = cpath(path);
    if (!path_c) return std::unexpected(path_c.error());
    return wrap(px_import_step_in_process(path_c->c_str()));
}

StepReaderLimits step_reader_limits() {
    double seconds = 0, memory = 0;
    px_step_reader_limits(&seconds, &memory);
    return {seconds, static_cast<std::uint64_t>(memory)};
}

void set_step_reader_limits(const StepReaderLimits& limits) {
    px_set_step_reader_limits(limits.seconds, static_cast<double>(limits.memory_bytes));
}

std::uint64_t step_reader_reads() { return px_step_reader_reads(); }

void end_step_readers() { px_step_readers_end(); }

// Parts become parallel arrays. Example: part A with 2 bodies and B with 1 gives counts {2,1}, 3
// ids and 3 name lines in part order, and 9 colour doubles.
Done export_assembly(std::span<const AssemblyPart> parts, std::span<const AssemblyInstance> instances,
                     const std::optional<std::string>& name, const std::string& path) {
    std::vector<int> counts, ids, instance_parts;
    std::vector<std::string> body_names, part_names, instance_names;
    std::vector<double> colours, placements;
    for (const AssemblyPart& part : parts) {
        counts.push_back(static_cast<int>(part.bodies.size()));
        for (std::size_t k = 0; k < part.bodies.size(); ++k) {
            ids.push_back(part.bodies[k].id());
            // A missing name becomes an empty line, so body_names stays aligned with ids.
            body_names.push_back(k < part.names.size() ? part.names[k] : std::string());
        }
        flatten(part.colours, part.bodies.size(), colours);
        part_names.push_back(part.name);
    }
    for (const AssemblyInstance& instance : instances) {
        // The first non-rigid placement ends the export before any kernel call; instance.part is
        // passed on unchecked here.
        if (!rigid(instance.placement)) return std::unexpected(std::string(kNotRigid));
        instance_parts.push_back(instance.part);
        instance_names.push_back(instance.name);
        // Appends 12 doubles per instance, in the order of instance_parts.
        placements.insert(placements.end(), instance.placement.begin(), instance.placement.end());
    }
    auto body_names_c = cpath(joined(body_names, body_names.size()));
    if (!body_names_c) return std::unexpected(body_names_c.error());
    auto part_names_c = cpath(joined(part_names, part_names.size()));
    if (!part_names_c) return std::unexpected(part_names_c.error());
    auto instance_names_c = cpath(joined(instance_names, instance_names.size()));
    if (!instance_names_c) return std::unexpected(instance_names_c.error());
    // A default-constructed expected holds an empty string, so an absent name passes the check;
    // the kernel then gets nullptr.
    auto name_c = name ? cpath(*name) : std::expected<std::string, std::string>();
    if (!name_c) return std::unexpected(name_c.error());
    auto path_c = cpath(path);
    if (!path_c) return std::unexpected(path_c.error());
    return done_or_error(px_export_assembly(static_cast<int>(counts.size()), counts.data(), ids.data(),
                                            body_names_c->c_str(), colours.empty() ? nullptr : colours.data(),
                                            part_names_c->c_str(), static_cast<int>(instance_parts.size()),
                                            instance_parts.data(), instance_names_c->c_str(), placements.data(),
                                            name ? name_c->c_str() : nullptr, path_c->c_str()));
}

}  // namespace occt
