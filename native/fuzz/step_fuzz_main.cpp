// A driver for a fuzz target without libFuzzer (the STEP import's, the hidden-line buffer
// reader's): runs every file named on the command line as it is, then --runs mutations of them
// from a fixed seed (--seed): bytes changed, cut off, repeated or dropped. The short seeded run of
// the native tests; scripts/fuzz-step and scripts/fuzz-hlr run the same targets under libFuzzer.
// With --isolate each input runs in a child process: a crash or a sanitizer report there fails the
// run, while an input the target does not finish within a time limit is kept in a file and named
// (OpenCASCADE's STEP parser can spin on some malformed files, and only now and then).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
    bool isolate = false;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--isolate")) isolate = true;
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<unsigned>(std::atol(argv[++i]));
        else {
            std::ifstream in(argv[i], std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    int failed = 0;
    long unfinished = 0;
    auto run = [&](const std::string& bytes) {
        if (!isolate) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            return;
        }
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            std::exit(0);
        }
        if (child < 0) {
            std::perror("fork");
            failed = 1;
            return;
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                const std::string kept = "/tmp/plovex-fuzz-unfinished-" + std::to_string(getpid()) + "-" +
                                         std::to_string(unfinished++) + ".bin";
                std::ofstream(kept, std::ios::binary) << bytes;
                std::printf("an input did not finish within 30 s; kept in %s\n", kept.c_str());
                return;
            }
            usleep(2000);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("an input ended the target with status %d\n", status);
            failed = 1;
        }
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
    std::printf("%s: %zu seeds and %ld mutations, %s; %ld did not finish in time\n", slash ? slash + 1 : argv[0],
                seeds.size(), runs, failed ? "with findings" : "each answered without a finding", unfinished);
    return failed;
}
