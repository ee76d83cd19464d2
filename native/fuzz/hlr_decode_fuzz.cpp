// Fuzz target over the reader of the kernel's hidden-line buffer: any bytes must be read into
// polylines that fit them exactly (kinds 0 to 3, at least 2 points each) or refused with the
// reader's one message; reading past the end, a crash or a huge allocation is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bridge/hlr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = occt::decode_hlr({data, size});
    if (!lines) {
        if (lines.error() != "malformed hidden-line buffer") std::abort();
        return 0;
    }
    std::size_t bytes = 4;
    for (const auto& line : *lines) {
        if (line.kind > 3 || line.points.size() < 2) std::abort();
        bytes += 8 + 8 * line.points.size();
    }
    if (bytes != size) std::abort();
    return 0;
}
