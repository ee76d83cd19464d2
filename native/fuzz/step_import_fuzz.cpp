// Fuzz target over the STEP import: the input bytes are written to a file and read with the
// kernel's STEP reader. Every input must answer a shape or an error text; a crash, a hang, a leak
// or an escaping exception is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "occt/exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/plovex-step-fuzz-" + std::to_string(getpid()) + ".step";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    occt::Result shape = occt::import_step(path);
    if (!shape && shape.error().empty()) std::abort();  // a failure always says why
    if (shape && shape->id() == 0) std::abort();
    return 0;
}
