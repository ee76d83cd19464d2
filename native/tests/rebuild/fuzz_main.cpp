// A driver for the replay's fuzz target without libFuzzer: runs every file named on the command
// line, then --runs inputs of random bytes from a fixed seed (--seed). The short seeded run of
// the native tests; scripts/fuzz-rebuild runs the same target under libFuzzer.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    long runs = 200;
    unsigned seed = 7;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<unsigned>(std::atol(argv[++i]));
        else files.emplace_back(argv[i]);
    }
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::mt19937 random(seed);
    std::vector<std::uint8_t> input;
    for (long r = 0; r < runs; ++r) {
        input.resize(1 + random() % 96);
        for (auto& b : input) b = static_cast<std::uint8_t>(random());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("rebuild fuzz: %zu files and %ld random inputs, every feature with one status\n", files.size(), runs);
    return 0;
}
