// Stored sketch results to kernel profiles: solved curves (model::Geom) and region loops
// (model::SegDef) to segments, segments to ordered chains, and chains and regions to wires and
// planar faces on the sketch plane; also the revolve and coil axis taken from a sketch line.
// Everything here is a pure function of its inputs and answers its value or an error text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bridge/profile.h"
#include "model/records.h"
#include "rebuild/context.h"

namespace rebuild {

// Two ends meet when both coordinates differ by less than this (mm).
inline constexpr double kMeet = 1e-6;

// The segment of one region-loop entry; none for an unknown kind or a missing value.
std::optional<occt::Seg> to_seg(const model::SegDef& s);
// The loop's segments, dropping the entries that give none.
std::vector<occt::Seg> loop_segs(const std::vector<model::SegDef>& loop);

// The named curves in the order named (names that match nothing skipped), or with no names every
// curve that is neither construction nor a point.
std::vector<const model::Geom*> pick_curves(std::span<const model::Geom> geom, std::span<const std::string> names);

// The segment of a line, arc, circle, ellipse or spline curve, or the text of the value it lacks.
Expected<occt::Seg> curve_seg(const model::Geom& g);

// The segments of the named curves (or of all usable curves when no names are given).
Expected<std::vector<occt::Seg>> sketch_segs(std::span<const model::Geom> geom, std::span<const std::string> names);

// The end points that chaining looks at, and the segment turned round.
occt::Vec2 seg_start(const occt::Seg& s);
occt::Vec2 seg_end(const occt::Seg& s);
occt::Seg reversed(const occt::Seg& s);
bool meet(const occt::Vec2& a, const occt::Vec2& b);

// The segments ordered end to end, each turned where needed; at least one segment.
Expected<std::vector<occt::Seg>> order_chain(std::vector<occt::Seg> segs);
// The segments split into groups that touch end to end (a circle or ellipse alone), each ordered.
Expected<std::vector<std::vector<occt::Seg>>> chain_groups(const std::vector<occt::Seg>& segs);

// Wires for surface features and loft sections: by curve names, by region indices, or from the
// whole sketch.
Expected<std::vector<occt::Shape>> profile_wires(const SketchData& sketch, std::span<const model::Index> regions,
                                                 std::span<const std::string> curves);
// One planar face per region (all regions when none are named).
Expected<std::vector<occt::Shape>> profile_faces(const SketchData& sketch, std::span<const model::Index> regions);

// An axis from a sketch line: its start in space and its unit direction (zero for a line of zero
// length).
Expected<std::pair<occt::Vec3, occt::Vec3>> sketch_axis(const SketchData& sketch, std::string_view id);

}  // namespace rebuild
