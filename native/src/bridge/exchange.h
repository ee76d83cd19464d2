// The bridge's data exchange: a part's bodies to STEP or IGES with names and colours, an assembly to
// STEP with its product structure, a STEP file read into a shape. (A shape to binary STL is
// Shape::export_stl.) Each answers nothing or the kernel's error text.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/shape.h"

namespace occt {

// Nothing, or the error text.
using Done = std::expected<void, std::string>;

// An sRGB colour, components in 0..1; none means uncoloured.
using Colour = std::optional<std::array<double, 3>>;

// The bodies as one STEP (iges false) or IGES file. names and colours are per body, any length (a
// missing entry is no name, no colour); line feeds inside a name become blanks.
Done export_cad(std::span<const Shape> shapes, std::span<const std::string> names, std::span<const Colour> colours,
                const std::string& name, bool iges, const std::string& path);

// A STEP file's content as one healed shape, read by a child process of this program under the
// reader's limits (a crash, a limit or a spin there fails with "the STEP reader stopped: …"); a
// file over 512 MB (the bound of the file commands' loads as well) is refused unread.
Result import_step(const std::string& path);
// The same read in this process, without limits: for comparisons.
Result import_step_in_process(const std::string& path);

// The limits of the STEP reader's child: wall-clock seconds, and address space in bytes (0:
// unbounded; the sanitizer builds leave it unbounded, their shadow memory needs terabytes).
struct StepReaderLimits {
    double seconds = 300;
    std::uint64_t memory_bytes = std::uint64_t(8) << 30;
};
StepReaderLimits step_reader_limits();
// For the reads that start from now on.
void set_step_reader_limits(const StepReaderLimits& limits);
// How many files went to a reader child so far (the cache's hits send none).
std::uint64_t step_reader_reads();
// Ends the idle reader children (a reader that answered waits for the next file).
void end_step_readers();

// One part of an assembly export: its bodies with their names and colours (per body, any length),
// and its name.
struct AssemblyPart {
    std::vector<Shape> bodies;
    std::vector<std::string> names;
    std::vector<Colour> colours;
    std::string name;
};

// One placed instance of a part: its index in the part list, its name and its placement (3x4
// row-major, a rigid motion, mm).
struct AssemblyInstance {
    int part = 0;
    std::string name;
    std::array<double, 12> placement{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

// The assembly as one STEP file; name none gives "Assembly". A placement that is not a rigid
// motion (orthonormal rotation, no mirror) is refused with "placement is not a rigid motion".
Done export_assembly(std::span<const AssemblyPart> parts, std::span<const AssemblyInstance> instances,
                     const std::optional<std::string>& name, const std::string& path);

// The placement's linear part is a rotation: orthonormal columns within 1e-6, determinant +1.
bool rigid(std::span<const double, 12> placement);

}  // namespace occt
