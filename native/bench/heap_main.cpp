// The benchmark entry of the programs that time the rebuild job beside its direct twins: the heap
// as the program sets it at start, so that the job and its twins run as they do there.
#include <benchmark/benchmark.h>

#include "lib/heap.h"

int main(int argc, char** argv) {
    lib::keep_kernel_blocks_in_heap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
