// The folder listing of the page's own file dialogs on a folder of 10,000 files: reading the folder
// with every entry's kind, size and time, and writing the answer the page receives. The goal is an
// answer within 100 ms; the run prints the time per listing and the answer's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "lib/folder_listing.h"

namespace {

constexpr int file_count = 10000;

// A fresh folder of `file_count` empty part files, removed when the program ends.
struct LargeFolder {
    std::string path;
    LargeFolder() {
        char tmpl[] = "/tmp/plovex-bench-listing-XXXXXX";
        if (!::mkdtemp(tmpl)) return;
        path = tmpl;
        for (int k = 0; k < file_count; ++k) std::ofstream(path + "/part-" + std::to_string(k) + ".plovex");
    }
    ~LargeFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
};

const std::string& large_folder() {
    static const LargeFolder folder;
    return folder.path;
}

// Reading the folder alone, to tell the file system's share from the answer's.
void BM_ReadTenThousandFiles(benchmark::State& state) {
    const std::string& dir = large_folder();
    for (auto _ : state) {
        auto listing = lib::list_folder(dir);
        if (!listing || listing->entries.size() != file_count) {
            state.SkipWithError("listing failed");
            break;
        }
        benchmark::DoNotOptimize(listing);
    }
}
BENCHMARK(BM_ReadTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_ListTenThousandFiles(benchmark::State& state) {
    const std::string& dir = large_folder();
    const std::string home = lib::home_folder();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto listing = lib::list_folder(dir);
        if (!listing || listing->entries.size() != file_count) {
            state.SkipWithError("listing failed");
            break;
        }
        std::string json = lib::listing_json(*listing, home);
        bytes = json.size();
        benchmark::DoNotOptimize(json);
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
