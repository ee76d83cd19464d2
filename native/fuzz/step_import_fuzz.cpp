// Fuzz target over the STEP import: the input bytes are written to a file and imported the way the
// program imports, through the reader's child process (which this program becomes when started as
// one), under a short wall-clock limit. Every input must answer a shape or an error text; a reader
// that crashed or passed a limit answers "the STEP reader stopped: …", which is what the import
// promises. A crash, a hang, a leak or an escaping exception in this process is a finding.
//
// The reader lives in OpenCASCADE, which is not built with coverage, so the fuzzer cannot see which
// paths an input takes there. Under libFuzzer (PLOVEX_FUZZ_COUNTERS) the target feeds it what it
// can see instead, as extra counters: the outcome (the error text, the number of solids and the
// size class of the volume of what was read) and the entity types the input names.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "bridge/exchange.h"

namespace {

#if defined(PLOVEX_FUZZ_COUNTERS)
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t counters[1 << 14];
void seen(std::string_view what, std::size_t salt) {
    const std::size_t at = (std::hash<std::string_view>{}(what) ^ (salt * 0x9E3779B97F4A7C15ULL)) % sizeof counters;
    if (counters[at] < 255) ++counters[at];
}
#else
void seen(std::string_view, std::size_t) {}
#endif

// The entity type names of "#n = NAME(" records, each with its order of appearance (up to 8).
void entity_types(std::string_view text) {
    std::size_t order = 0;
    for (std::size_t at = text.find('='); at != std::string_view::npos && order < 64; at = text.find('=', at + 1)) {
        std::size_t start = at + 1;
        while (start < text.size() && text[start] == ' ') ++start;
        std::size_t end = start;
        while (end < text.size() && (std::isupper(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        if (end > start) seen(text.substr(start, end - start), 1000 + std::min<std::size_t>(order++, 8));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A spinning reader ends well within the fuzzers' own time limits (30 s).
    static const bool limited = [] {
        auto limits = occt::step_reader_limits();
        limits.seconds = 10;
        occt::set_step_reader_limits(limits);
        return true;
    }();
    (void)limited;
    static const std::string path = "/tmp/plovex-step-fuzz-" + std::to_string(getpid()) + ".step";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    entity_types(std::string_view(reinterpret_cast<const char*>(data), size));
    occt::Result shape = occt::import_step(path);
    if (!shape) {
        if (shape.error().empty()) std::abort();  // a failure always says why
        seen(shape.error(), 1);
        return 0;
    }
    if (shape->id() == 0) std::abort();
    const auto solids = shape->solid_count();
    const auto mass = shape->mass_props();
    seen("solids", 2 + static_cast<std::size_t>(solids ? std::min(*solids, 16) + 1 : 0));
    if (mass)
        seen("volume", 100 + static_cast<std::size_t>(std::clamp(std::log2(std::abs(mass->volume) + 1), 0.0, 60.0)));
    return 0;
}
