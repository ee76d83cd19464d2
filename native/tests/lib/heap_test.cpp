// The heap's bounds take hold. With the program's heap settings for four modelling workers, eight
// threads (the workers and the kernel's own) that allocate at once share at most the arenas the
// bound allows, where the C library alone gives each of them an arena of its own (and each arena
// keeps its own free memory); and an idle program hands back the free memory its arenas kept for
// the next job. Each case runs in a child process of a test process that has made no thread before
// (ctest runs each test in a process of its own), so that no arena made by another test counts.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <string>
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

// The process's resident memory that is not mapped from files, in MB.
double resident_anonymous_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::atof(line.c_str() + 8) / 1024.0;
    return 0;
}

// Four workers each take 3 MB of working memory from the top of their arenas and free it, which
// their arenas keep for the next job; then, the workers idle, the heap gives back. Exits with the
// share of that memory given back, in percent (200 when the arenas kept less than half of it).
[[noreturn]] void give_back_after_a_spell(void (*give_back)()) {
    lib::keep_kernel_blocks_in_heap(kWorkers);
    constexpr std::size_t kWorkingMemory = 3 << 20;
    const double before = resident_anonymous_mb();
    std::latch all_freed(kWorkers), may_end(1);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < kWorkers; ++t)
        workers.emplace_back([&] {
            std::free(std::memset(std::malloc(kWorkingMemory), 1, kWorkingMemory));
            all_freed.count_down();
            may_end.wait();
        });
    all_freed.wait();
    const double kept = resident_anonymous_mb() - before;
    give_back();
    const double given_back = kept - (resident_anonymous_mb() - before);
    std::fprintf(stderr, "kept %.1f MB after the spell, gave back %.1f MB\n", kept, given_back);
    may_end.count_down();
    for (auto& t : workers) t.join();
    std::exit(kept < 0.5 * kWorkers * kWorkingMemory / (1 << 20)
                  ? 200
                  : static_cast<int>(std::clamp(100 * given_back / kept, 0.0, 100.0)));
}

TEST(Heap, AnIdleProgramGivesBackTheWorkingMemoryItsArenasKept) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's heap and its arenas";
#endif
    const auto gave_back_at_least = [](int percent) {
        return [percent](int status) {
            return WIFEXITED(status) && WEXITSTATUS(status) >= percent && WEXITSTATUS(status) <= 100;
        };
    };
    EXPECT_EXIT(give_back_after_a_spell(lib::give_back_free_heap), gave_back_at_least(90), "");
    // the C library's own trim: the workers' arenas keep their tops
    EXPECT_EXIT(
        give_back_after_a_spell([] { malloc_trim(0); }),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) < 50; }, "");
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
