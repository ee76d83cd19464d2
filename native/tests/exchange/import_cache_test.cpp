// The STEP import cache, the import feature and a derived STEP part on real files: what makes the
// cache read a file again, what it refuses, its bound, and damaged files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "exchange_files.h"
#include "kernel_docs.h"
#include "lib/parse.h"
#include "model/json_writer.h"
#include "rebuild/feature_import.h"
#include "rebuild/import_cache.h"
#include "rebuild/replay.h"
#include "step_files.h"

using rebuild::ImportCache;
using xfiles::kCylinderVolume;
using xfiles::volume_of;

namespace {

using ImportCacheTest = xfiles::TempFolder;

// Sets both the access and the modification time to when; flags 0 follows symlinks. A failed
// ASSERT here returns only from this helper, so the calling test keeps running.
void set_mtime(const std::string& path, const struct timespec& when) {
    const struct timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Keeps the nanosecond part of the modification time, so that set_mtime can later put back exactly
// the time the cache saw.
struct timespec mtime_of(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

TEST_F(ImportCacheTest, AnUnchangedFileIsReadOnceAndEachCallerGetsItsOwnShape) {
    const std::string file = path("c.step");
    xfiles::write_cylinders(file, 1);
    // The first bound counts files and the second counts bytes, as
    // TheLeastRecentlyUsedFileGoesFirst shows with 2 and 10. Here 8 files and 1 << 30 =
    // 1,073,741,824 bytes are far above one small file, so nothing is evicted.
    ImportCache cache(8, 1 << 30);
    auto a = cache.get(file), b = cache.get(file);
    // Prints whichever get failed: if a succeeded, the failure must be b's.
    ASSERT_TRUE(a && b) << (a ? b.error() : a.error());
    EXPECT_EQ(cache.reads(), 1u);
    EXPECT_NE(a->id(), b->id());
    EXPECT_NEAR(volume_of(*a), kCylinderVolume, 1e-3);
    EXPECT_NEAR(volume_of(*b), kCylinderVolume, 1e-3);
}

// Each change reads the file again: a new time, a new size under the old time, and a new file put
// in its place with the old time and size.
TEST_F(ImportCacheTest, AChangedFileIsReadAgain) {
    const std::string file = path("c.step");
    xfiles::write_cylinders(file, 1);
    ImportCache cache(8, 1 << 30);
    ASSERT_TRUE(cache.get(file));

    // Moving the time 5 s later, with the same size and bytes, checks that the time alone makes
    // the cache read the file again.
    struct timespec later = mtime_of(file);
    later.tv_sec += 5;
    set_mtime(file, later);  // touch
    ASSERT_TRUE(cache.get(file));
    EXPECT_EQ(cache.reads(), 2u);

    // Two cylinders change the size. Setting the time back to later leaves the size as the only
    // difference, and the doubled volume shows the new bytes were read.
    xfiles::write_cylinders(file, 2);  // other size, time put back
    set_mtime(file, later);
    auto two = cache.get(file);
    ASSERT_TRUE(two) << two.error();
    EXPECT_EQ(cache.reads(), 3u);
    EXPECT_NEAR(volume_of(*two), 2 * kCylinderVolume, 1e-3);

    // Renaming twin over file puts a different file at the same path with equal bytes, size and
    // time. A fourth read means the cache tells files apart by more than time and size. The
    // unchanged count after it shows the new file was cached.
    const std::string twin = path("twin.step");  // the same bytes and time in a new file
    xfiles::write(twin, xfiles::slurp(file));
    set_mtime(twin, later);
    ASSERT_EQ(std::rename(twin.c_str(), file.c_str()), 0);
    ASSERT_TRUE(cache.get(file));
    EXPECT_EQ(cache.reads(), 4u);
    ASSERT_TRUE(cache.get(file));
    EXPECT_EQ(cache.reads(), 4u);
}

// The cache checks the path on each get even for a cached entry, so a removed file gives the
// system's error text with its path and no stale shape.
TEST_F(ImportCacheTest, ADeletedFileFailsWithItsPathAlthoughItWasCached) {
    const std::string file = path("c.step");
    xfiles::write_cylinders(file, 1);
    ImportCache cache(8, 1 << 30);
    ASSERT_TRUE(cache.get(file));
    std::remove(file.c_str());
    auto gone = cache.get(file);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), file + ": No such file or directory (os error 2)");
}

// A FIFO and a device are refused by type before any open. The directory gets the system's error
// text instead, and none of the three counts as a read.
TEST_F(ImportCacheTest, OnlyRegularFilesAreRead) {
    const std::string fifo = path("pipe.step");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ImportCache cache(8, 1 << 30);
    auto piped = cache.get(fifo);  // would block forever if it were opened for reading
    ASSERT_FALSE(piped);
    EXPECT_EQ(piped.error(), fifo + ": not a regular file");
    auto folder_read = cache.get(folder());
    ASSERT_FALSE(folder_read);
    EXPECT_EQ(folder_read.error(), folder() + ": Is a directory (os error 21)");
    auto device = cache.get("/dev/zero");
    ASSERT_FALSE(device);
    EXPECT_EQ(device.error(), "/dev/zero: not a regular file");
    // The kernel's reader refuses them as well, without blocking.
    auto direct = occt::import_step(fifo);
    ASSERT_FALSE(direct);
    EXPECT_EQ(direct.error(), "could not read STEP file");
    EXPECT_EQ(cache.reads(), 0u);
}

// A file the reader rejects leaves size 0. The good file is then read once and served once from
// the cache: one bad read plus one good read makes 2.
TEST_F(ImportCacheTest, AFailedReadStoresNothingAndTheCacheGoesOn) {
    const std::string bad = path("bad.step"), good = path("good.step");
    xfiles::write(bad, "not a step file");
    xfiles::write_cylinders(good, 1);
    ImportCache cache(8, 1 << 30);
    auto failed = cache.get(bad);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "could not read STEP file");
    EXPECT_EQ(cache.size(), 0u);
    ASSERT_TRUE(cache.get(good));
    ASSERT_TRUE(cache.get(good));
    EXPECT_EQ(cache.reads(), 2u);
    EXPECT_EQ(cache.size(), 1u);
}

// Trace with a bound of 2: a and b make 2 reads; a again is a hit; c is read 3 and evicts b; a and
// c are hits; b must be read again, which is read 4.
TEST_F(ImportCacheTest, TheLeastRecentlyUsedFileGoesFirst) {
    const std::string a = path("a.step"), b = path("b.step"), c = path("c.step");
    for (const auto& f : {a, b, c}) xfiles::write_cylinders(f, 1);
    ImportCache cache(2, 1 << 30);
    ASSERT_TRUE(cache.get(a) && cache.get(b));
    ASSERT_TRUE(cache.get(a));  // a used again: b is now the oldest
    ASSERT_TRUE(cache.get(c));  // b goes
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.reads(), 3u);
    ASSERT_TRUE(cache.get(a) && cache.get(c));
    EXPECT_EQ(cache.reads(), 3u);
    ASSERT_TRUE(cache.get(b));
    EXPECT_EQ(cache.reads(), 4u);

    ImportCache small(8, 10);  // no file fits in 10 bytes: nothing is kept
    // Each get reads again because nothing was stored: 2 reads, size 0.
    ASSERT_TRUE(small.get(a) && small.get(a));
    EXPECT_EQ(small.reads(), 2u);
    EXPECT_EQ(small.size(), 0u);
}

// Every one gives a message and no shape; none crashes the reader.
TEST_F(ImportCacheTest, DamagedStepFilesAnswerAMessage) {
    const std::string good = path("good.step");
    xfiles::write_cylinders(good, 1);
    const std::string text = xfiles::slurp(good);
    // A fixed seed makes the noise, and so each case, the same on every run.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& ch : noise) ch = static_cast<char>(random());
    // data + 5 keeps the header through "DATA;". The case below then adds a malformed entity and
    // noise before a proper section end, so only the body is damaged.
    const std::size_t data = text.find("DATA;");
    ASSERT_NE(data, std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", text.substr(0, text.size() / 2)},
        {"random bytes", noise},
        {"good header over garbage",
         text.substr(0, data + 5) + "\n#1=FOO((;;'\n" + noise + "\nENDSEC;\nEND-ISO-10303-21;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the same file. SCOPED_TRACE names the failing case in the report.
        const std::string file = path("damaged.step");
        xfiles::write(file, c.bytes);
        auto shape = occt::import_step(file);
        ASSERT_FALSE(shape);
        EXPECT_FALSE(shape.error().empty());
    }
}

// A parse failure records a test failure and returns an empty Model, so the caller's size
// assertions fail instead of dereferencing an empty result.
rebuild::Model replay(const std::string& text, int depth = 0) {
    auto doc = lib::parse(text);
    EXPECT_TRUE(doc) << (doc ? "" : doc.error());
    if (!doc) return {};
    return rebuild::rebuild_depth(*doc, depth);
}

// A 10 × 10 × 10 box followed by an import feature. write_string escapes the path as a JSON
// string, so any path stays valid in the document.
std::string import_doc(const std::string& file) {
    using namespace kdoc;
    return doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                feature("i", "import", "\"path\":" + model::json::write_string(file))});
}

// The box is shapes[0] and the imported cylinders are shapes[1]. With a missing file the import
// feature fails with the system's text, and the box is the only shape left.
TEST_F(ImportCacheTest, AnImportFeatureAppendsTheFilesShape) {
    const std::string file = path("part.step");
    xfiles::write_cylinders(file, 2);
    const rebuild::Model m = replay(import_doc(file));
    ASSERT_EQ(m.shapes.size(), 2u);
    EXPECT_NEAR(volume_of(m.shapes[1]), 2 * kCylinderVolume, 1e-3);
    EXPECT_TRUE(m.report.features.back().ok);

    const rebuild::Model missing = replay(import_doc(path("none.step")));
    ASSERT_EQ(missing.shapes.size(), 1u);
    EXPECT_EQ(missing.report.features.back().error, path("none.step") + ": No such file or directory (os error 2)");
}

TEST_F(ImportCacheTest, ADerivedStepPartGoesThroughTheCacheUntilTheDepthLimit) {
    // The extension test ignores case for .stp and .step; "stp" without a dot is not an extension.
    EXPECT_TRUE(rebuild::is_step_path("/x/Bracket.STP"));
    EXPECT_TRUE(rebuild::is_step_path("/x/a.Step"));
    EXPECT_FALSE(rebuild::is_step_path("/x/a.plovex"));
    EXPECT_FALSE(rebuild::is_step_path("/x/stp"));
    const std::string file = path("Bracket.STP");
    xfiles::write_cylinders(file, 1);
    // import_cache() is shared by the whole process, so the count is taken relative to what
    // earlier tests left.
    const auto before = rebuild::import_cache().reads();
    for (int depth : {0, 4}) {
        rebuild::Ctx ctx;
        ctx.depth = depth;
        ASSERT_TRUE(rebuild::derive_step(file, ctx)) << depth;
        ASSERT_EQ(ctx.bodies.size(), 1u);
        EXPECT_NEAR(volume_of(ctx.bodies[0]), kCylinderVolume, 1e-3);
    }
    // Depths 0 and 4 both succeed for one read: the second call is served from the shared cache.
    EXPECT_EQ(rebuild::import_cache().reads(), before + 1);
    rebuild::Ctx deep;
    deep.depth = 5;
    // Depth 5 is refused before the path is looked at: the file does not exist, yet the error is
    // the depth message and no body is added.
    auto refused = rebuild::derive_step(path("not-even-there.stp"), deep);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "derived parts nested too deeply");
    EXPECT_TRUE(deep.bodies.empty());
}

}  // namespace
