// The heap's arena bound takes hold: with the program's heap settings for four modelling workers,
// eight threads (the workers and the kernel's own) that allocate at once share at most the arenas
// the bound allows, where the C library alone
// gives each of them an arena of its own (and each arena keeps its own free memory). Each case
// runs in a child process of a test process that has made no thread before (ctest runs each test
// in a process of its own), so that no arena made by another test is counted.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <latch>
#include <string_view>
#include <thread>
#include <vector>

#include "lib/heap.h"

namespace {

constexpr unsigned kWorkers = 4, kThreads = 8;

// The arenas the heap has, as the C library lists them.
int arenas() {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos;) {
        rest.remove_prefix(rest.find("<heap nr=") + 1);
        ++count;
    }
    std::free(text);
    return count;
}

// Eight threads that each allocate while all of them are alive; exits with the arena count.
[[noreturn]] void allocate_on_eight_threads(bool bounded) {
    if (bounded) lib::keep_kernel_blocks_in_heap(kWorkers);
    std::latch all_allocated(kThreads), may_end(1);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            void* volatile block = std::malloc(64 << 10);  // volatile: the pair is not optimised away
            all_allocated.count_down();
            may_end.wait();
            std::free(block);
        });
    all_allocated.wait();
    const int count = arenas();
    may_end.count_down();
    for (auto& t : threads) t.join();
    std::exit(count);
}

TEST(Heap, ModellingThreadsShareTheArenasTheBoundAllows) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's heap and its arenas";
#endif
    const int bound = static_cast<int>(lib::heap_arenas_for(kWorkers));
    ASSERT_LT(bound, static_cast<int>(kThreads));
    // the main thread's arena and as many more as the bound allows
    EXPECT_EXIT(allocate_on_eight_threads(true), testing::ExitedWithCode(bound), "");
    // the C library alone: more arenas than that
    EXPECT_EXIT(
        allocate_on_eight_threads(false),
        [bound](int status) { return WIFEXITED(status) && WEXITSTATUS(status) > bound; }, "");
}

}  // namespace
