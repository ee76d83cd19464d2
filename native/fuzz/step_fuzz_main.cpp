// A driver for a fuzz target without libFuzzer (the STEP import's, the hidden-line buffer
// reader's): runs every file named on the command line as it is, then --runs mutations of them
// from a fixed seed (--seed): bytes changed, cut off, repeated or dropped. The short seeded run of
// the native tests; scripts/fuzz-step and scripts/fuzz-hlr run the same targets under libFuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    long runs = 100;
    unsigned seed = 7;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<unsigned>(std::atol(argv[++i]));
        else {
            std::ifstream in(argv[i], std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    auto run = [](const std::string& bytes) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    for (const auto& s : seeds) run(s);
    std::mt19937 random(seed);
    for (long r = 0; r < runs && !seeds.empty(); ++r) {
        std::string bytes = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0: bytes[at] = static_cast<char>(random()); break;
                case 1: bytes.resize(at); break;
                case 2: bytes.insert(at, bytes.substr(at, random() % 64)); break;
                default: bytes.erase(at, random() % 64); break;
            }
        }
        run(bytes);
    }
    const char* slash = std::strrchr(argv[0], '/');
    std::printf("%s: %zu seeds and %ld mutations, each answered without a finding\n", slash ? slash + 1 : argv[0],
                seeds.size(), runs);
    return 0;
}
