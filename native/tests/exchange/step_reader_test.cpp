// The STEP reader's child processes: a file that crashes OpenCASCADE's reader, a reader that never
// finishes, a reader out of memory and a file too large to read each fail the import with a message
// while this process goes on; a good file reads as it does in process; a read in progress holds
// neither the import cache nor STEP exports; every reader that ends is reaped and leaves no
// descriptor behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include "exchange_files.h"
#include "kernel_docs.h"
#include "lib/file_commands.h"
#include "lib/parse.h"
#include "model/json_writer.h"
#include "rebuild/import_cache.h"
#include "rebuild/replay.h"
#include "step_files.h"

namespace {

using rebuild::ImportCache;
using xfiles::kCylinderVolume;
using xfiles::volume_of;

constexpr std::string_view kStopped = "the STEP reader stopped: ";
constexpr const char* kHook = "PLOVEX_STEP_READER_TEST_HOOK";

bool starts_with(const std::string& text, std::string_view head) { return text.rfind(head, 0) == 0; }

struct Process {
    pid_t pid;
    char state;
};

// This process's children, with their states (Z: ended, not reaped).
std::vector<Process> children() {
    std::vector<Process> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 4 >= line.size()) continue;
        char state = line[close + 2];
        const long parent = std::atol(line.c_str() + close + 4);
        if (parent == getpid()) out.push_back({pid, state});
    }
    closedir(proc);
    return out;
}

std::size_t open_descriptors() {
    std::size_t n = 0;
    DIR* fds = opendir("/proc/self/fd");
    while (fds && readdir(fds)) ++n;
    if (fds) closedir(fds);
    return n;
}

// Sets the reader's limits for one test and puts them back after it; no reader is left idle
// before or after, so each test sees only the readers it starts.
class StepReaderTest : public xfiles::TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        saved_ = occt::step_reader_limits();
        occt::end_step_readers();
    }
    void TearDown() override {
        unsetenv(kHook);
        occt::set_step_reader_limits(saved_);
        occt::end_step_readers();
        EXPECT_TRUE(children().empty());
        TempFolder::TearDown();
    }
    void limit_seconds(double seconds) {
        auto limits = saved_;
        limits.seconds = seconds;
        occt::set_step_reader_limits(limits);
    }

    occt::StepReaderLimits saved_;
};

// A good file written by the exporter with its first oriented edge made to refer to itself.
std::string self_referencing(const std::string& good_text) {
    // the first line "#N = ORIENTED_EDGE('',*,*,#M," becomes "... ,*,*,#N,"
    static const std::string kind = " = ORIENTED_EDGE('',*,*,#";
    const auto at = good_text.find(kind);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return good_text;
    const auto start = good_text.rfind('#', at);
    const auto end = good_text.find(',', at + kind.size());
    EXPECT_TRUE(start != std::string::npos && end != std::string::npos);
    if (start == std::string::npos || end == std::string::npos) return good_text;
    const std::string self = good_text.substr(start, at - start);
    return good_text.substr(0, at + kind.size() - 1) + self + good_text.substr(end);
}

std::string import_doc(const std::string& file) {
    using namespace kdoc;
    return doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                feature("i", "import", "\"path\":" + model::json::write_string(file))});
}

TEST_F(StepReaderTest, ASelfReferencingEdgeFailsTheImportAndTheProgramGoesOn) {
    const std::string good = path("good.step"), bad = path("loop.step");
    xfiles::write_cylinders(good, 1);
    const std::string text = self_referencing(xfiles::slurp(good));
    ASSERT_NE(text, xfiles::slurp(good));
    xfiles::write(bad, text);

    auto direct = occt::import_step(bad);
    ASSERT_FALSE(direct);
    EXPECT_TRUE(starts_with(direct.error(), kStopped)) << direct.error();

    // Through the import feature: the feature fails with the message, the part keeps its body.
    auto doc = lib::parse(import_doc(bad));
    ASSERT_TRUE(doc) << doc.error();
    const rebuild::Model m = rebuild::rebuild_depth(*doc, 0);
    ASSERT_EQ(m.shapes.size(), 1u);
    const std::string error = m.report.features.back().error.value_or("");
    EXPECT_TRUE(starts_with(error, kStopped)) << error;

    auto after = occt::import_step(good);
    ASSERT_TRUE(after) << after.error();
    EXPECT_NEAR(volume_of(*after), kCylinderVolume, 1e-3);
}

TEST_F(StepReaderTest, AReaderThatNeverFinishesEndsAtTheWallClockLimit) {
    const std::string file = path("spin.step");
    xfiles::write_cylinders(file, 1);
    limit_seconds(0.5);
    setenv(kHook, ("spin:" + file).c_str(), 1);
    const std::size_t descriptors = open_descriptors();
    auto spun = occt::import_step(file);
    ASSERT_FALSE(spun);
    EXPECT_EQ(spun.error(), "the STEP reader stopped: it took longer than 0.5 s");
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_TRUE(children().empty());  // killed and reaped

    unsetenv(kHook);
    occt::set_step_reader_limits(saved_);  // the limit counts a new reader's start as well
    auto after = occt::import_step(file);
    ASSERT_TRUE(after) << after.error();
}

TEST_F(StepReaderTest, AReaderOutOfMemoryFailsTheImport) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer builds leave the reader's memory unbounded";
#endif
    const std::string file = path("c.step");
    xfiles::write_cylinders(file, 1);
    auto limits = saved_;
    limits.memory_bytes = 1 << 20;  // less than the program takes before it reads a byte
    occt::set_step_reader_limits(limits);
    auto starved = occt::import_step(file);
    ASSERT_FALSE(starved);
    EXPECT_EQ(starved.error(), "the STEP reader stopped: it needed more than its 1 MB of memory");
    occt::set_step_reader_limits(saved_);
    auto after = occt::import_step(file);
    ASSERT_TRUE(after) << after.error();
}

// Sparse files: nothing is written, and nothing may be read.
TEST_F(StepReaderTest, AFileOverTheLoadBoundIsRefusedUnread) {
    const auto reads = occt::step_reader_reads();
    for (const std::uint64_t size : {std::uint64_t(2) << 30, std::uint64_t(lib::kMostFileBytes) + 1}) {
        SCOPED_TRACE(size);
        const std::string file = path("large.step");
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
        close(fd);
        auto refused = occt::import_step(file);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "the STEP reader stopped: the file is larger than 512 MB, the most it reads");
        ImportCache cache(8, 1 << 30);
        auto cached = cache.get(file);
        ASSERT_FALSE(cached);
        EXPECT_EQ(cached.error(), refused.error());
    }
    EXPECT_EQ(occt::step_reader_reads(), reads);
    EXPECT_TRUE(children().empty());
}

// The shape comes back through the child exactly as the reader makes it in process.
TEST_F(StepReaderTest, AGoodFileReadsAsInProcess) {
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        const std::string file = path("c" + std::to_string(count) + ".step");
        xfiles::write_cylinders(file, count);
        auto child = occt::import_step(file), here = occt::import_step_in_process(file);
        ASSERT_TRUE(child && here) << (child ? here.error() : child.error());
        const auto a = child->mass_props(), b = here->mass_props();
        const auto box_a = child->bbox(), box_b = here->bbox();
        ASSERT_TRUE(a && b && box_a && box_b);
        EXPECT_DOUBLE_EQ(a->volume, b->volume);
        EXPECT_DOUBLE_EQ(a->area, b->area);
        EXPECT_DOUBLE_EQ(a->centre.x, b->centre.x);
        EXPECT_DOUBLE_EQ(box_a->max.x, box_b->max.x);
        EXPECT_DOUBLE_EQ(box_a->min.z, box_b->min.z);
        EXPECT_EQ(child->solid_count().value_or(-1), here->solid_count().value_or(-2));
        EXPECT_NEAR(a->volume, count * kCylinderVolume, 1e-3);
    }
    // The reader's own texts come through unchanged.
    const std::string bad = path("bad.step");
    xfiles::write(bad, "not a step file");
    auto child = occt::import_step(bad), here = occt::import_step_in_process(bad);
    ASSERT_FALSE(child);
    ASSERT_FALSE(here);
    EXPECT_EQ(child.error(), "could not read STEP file");
    EXPECT_EQ(child.error(), here.error());
}

// While one file's reader spins, the cache answers other files and a STEP export is written; the
// spinning read is then ended from outside (as a crash would end it) and fails alone.
TEST_F(StepReaderTest, ASpinningReadHoldsNeitherTheCacheNorExports) {
    const std::string stuck = path("stuck.step"), good = path("good.step"), out = path("out.step");
    xfiles::write_cylinders(stuck, 1);
    xfiles::write_cylinders(good, 2);
    limit_seconds(600);
    setenv(kHook, ("spin:" + stuck).c_str(), 1);
    ImportCache cache(8, 1 << 30);
    auto spinning = std::async(std::launch::async, [&] { return cache.get(stuck); });
    pid_t reader = 0;
    for (int k = 0; k < 3000 && reader == 0; ++k) {
        const auto now = children();
        if (!now.empty()) reader = now.front().pid;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(reader, 0);

    auto other = cache.get(good);
    ASSERT_TRUE(other) << other.error();
    EXPECT_NEAR(volume_of(*other), 2 * kCylinderVolume, 1e-3);
    std::vector<occt::Shape> shapes{occt::Shape(*other)};
    auto written = occt::export_cad(shapes, {}, {}, "Out", false, out);
    EXPECT_TRUE(written) << written.error();
    // Had either waited for the spinning read, that read would have ended by now (600 s).
    const auto still = children();
    EXPECT_TRUE(std::ranges::any_of(still, [&](const Process& p) { return p.pid == reader && p.state != 'Z'; }));

    kill(reader, SIGKILL);
    auto ended = spinning.get();
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error(), "the STEP reader stopped: it crashed (Killed)");
    unsetenv(kHook);
    EXPECT_EQ(cache.size(), 1u);
    ASSERT_TRUE(cache.get(stuck));
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
