// The real program (`plovex --serve`) started under a file-size limit smaller than what it writes,
// as `ulimit -f` starts it: a save and an export of every format fail with the system's reason in
// their own words, the earlier file stays byte for byte, no temporary file is left beside it, and
// the program goes on answering.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/json_writer.h"
#include "serve_process.h"

namespace {

using model::json::write_string;
using serve_test::Reply;
using serve_test::ServeProcess;

constexpr rlim_t kMostBytes = 1024;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The program, started while this process's file-size limit is `most_bytes`; the limit is then
// given back.
std::unique_ptr<ServeProcess> start_limited(rlim_t most_bytes) {
    rlimit before{};
    if (::getrlimit(RLIMIT_FSIZE, &before) != 0) return nullptr;
    const rlimit held{most_bytes, before.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &held) != 0) return nullptr;
    auto service = std::make_unique<ServeProcess>();
    ::setrlimit(RLIMIT_FSIZE, &before);
    return service;
}

TEST(ServeWriteLimit, WritesPastTheFileSizeLimitFailAndTheProgramGoesOn) {
    char made[] = "/tmp/plovex-write-limit-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    struct Removed {
        const std::string& folder;
        ~Removed() { std::filesystem::remove_all(folder); }
    } removed{folder};
    const std::string doc = slurp(std::string(PLOVEX_TEST_DATA) + "/rebuild/corpus/extrude_plate_with_hole.json");
    ASSERT_FALSE(doc.empty());

    const auto service = start_limited(kMostBytes);
    ASSERT_TRUE(service && service->up());
    const std::string kept(kMostBytes / 2, 'k');  // within the limit: written before it was set
    struct Case {
        std::string file, command, args, failed;
    };
    auto exported = [&](const std::string& file, const char* format) {
        return "{\"doc\":" + write_string(doc) + ",\"path\":" + write_string(folder + "/" + file) + ",\"format\":\"" +
               format + "\"}";
    };
    const std::string saved = folder + "/part.plovex";
    const Case cases[] = {
        {"part.plovex", "save_text",
         "{\"path\":" + write_string(saved) + ",\"text\":" + write_string(std::string(4 * kMostBytes, 'x')) + "}", ""},
        {"part.step", "export_model", exported("part.step", "step"), "could not write the STEP file: "},
        {"part.igs", "export_model", exported("part.igs", "iges"), "could not write the IGES file: "},
        {"part.stl", "export_model", exported("part.stl", "stl"), "could not write STL file: "},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        std::ofstream(folder + "/" + c.file, std::ios::binary) << kept << c.file;
        files.push_back(c.file);
    }
    std::sort(files.begin(), files.end());
    for (const Case& c : cases) {
        const Reply r = service->call(c.command, c.args);
        EXPECT_EQ(r.status, 422) << c.file;
        EXPECT_EQ(r.body, c.failed + folder + "/" + c.file + ": File too large (os error 27)") << c.file;
        ASSERT_TRUE(service->running()) << "ended at " << c.file;
        EXPECT_EQ(slurp(folder + "/" + c.file), kept + c.file);
        EXPECT_EQ(listing(folder), files) << "after " << c.file;
    }
    // and a write within the limit still goes through
    const Reply small = service->call("save_text", "{\"path\":" + write_string(saved) + ",\"text\":\"small\"}");
    EXPECT_EQ(small.status, 200) << small.body;
    EXPECT_EQ(slurp(saved), "small");
    EXPECT_EQ(listing(folder), files);
}

}  // namespace
