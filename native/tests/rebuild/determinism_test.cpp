// A reply is a function of the document alone: every rebuild corpus document, a cube offset by 1
// mm (the rounded-join offset orders its result by memory address) and parts made by the other
// kernel operations that build maps of their own (Booleans with many tools, sewing, fillets of many
// edges, shells opening many faces or rounding round holes, rings shelled where their walls meet
// and where they do not, a STEP import) give the same bytes in separate processes of this program,
// each with its heap laid out differently, and on several threads at once.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/exchange.h"
#include "edited_parts.h"
#include "lib/parse.h"
#include "lib/rebuild_reply.h"
#include "test_docs.h"

extern char** environ;

namespace {

using namespace rt;

constexpr const char* kDigestsTo = "PLOVEX_DETERMINISM_DIGESTS";
constexpr const char* kPadding = "PLOVEX_DETERMINISM_PADDING";
constexpr const char* kStepFile = "PLOVEX_DETERMINISM_STEP";
constexpr int kProcesses = 5;

struct Case {
    std::string name;
    std::string text;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A point on edge k of the 12 edges of the cube [0, s]³ (the middle of the edge).
P3 cube_edge(int k, double s) {
    const double h = s / 2, a = (k & 1) ? s : 0, b = (k & 2) ? s : 0;
    switch (k / 4) {
        case 0: return {h, a, b};
        case 1: return {a, h, b};
        default: return {a, b, h};
    }
}

std::string sub_ref(const P3& p, int body = 0) {
    return R"({"body":)" + std::to_string(body) + R"(,"p":)" + p3(p) + "}";
}

std::string cube(const std::string& id, double x0, double y0, double size, double height) {
    return rect_sketch("s" + id, x0, y0, x0 + size, y0 + size) + "," + extrude(id, "s" + id, height);
}

// The parts: the corpus, then the kernel operations that may number their results by address.
std::vector<Case> cases() {
    std::vector<Case> out;
    out.push_back({"cube offset by 1", doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                                            feature("t", "thicken", R"("mode":"body","body":0,"distance":1)")})});
    out.push_back({"cube offset by -1 after a fillet",
                   doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                        feature("f", "fillet", R"("edges":[)" + sub_ref(cube_edge(8, 10)) + R"(],"radius":2)"),
                        feature("t", "thicken", R"("mode":"body","body":0,"distance":-1)")})});
    {
        std::vector<std::string> edges;
        for (int k = 0; k < 12; ++k) edges.push_back(sub_ref(cube_edge(k, 10)));
        out.push_back({"fillet of every edge of a cube",
                       doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                            feature("f", "fillet", R"("edges":)" + list(edges) + R"(,"radius":1.5)")})});
    }
    out.push_back({"shell opening three faces",
                   doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                        feature("sh", "shell",
                                R"("faces":)" + list({sub_ref({5, 5, 10}), sub_ref({0, 5, 5}), sub_ref({5, 0, 5})}) +
                                    R"(,"thickness":1)")})});
    {
        // a plate and six overlapping blocks standing on it, joined and then cut in one Boolean each
        std::vector<std::string> f = {cube("base", 0, 0, 40, 4)};
        std::vector<std::string> tools;
        for (int k = 0; k < 6; ++k) {
            f.push_back(cube("b" + std::to_string(k), 3.0 + 5 * k, 3.0 + 3 * (k % 3), 9, 8 + k));
            tools.push_back(std::to_string(k + 1));
        }
        f.push_back(feature("join", "combine", R"("base":0,"tools":)" + list(tools) + R"(,"operation":"join")"));
        for (int k = 0; k < 5; ++k) f.push_back(cube("c" + std::to_string(k), 2.0 + 7 * k, 20, 5, 4));
        f.push_back(feature("cut", "combine", R"("base":0,"tools":[1,2,3,4,5],"operation":"cut")"));
        out.push_back({"Booleans of many tools", doc(f)});
    }
    {
        // six faces sewn into a cube
        const double s = 10;
        std::vector<std::string> f;
        // each plane's sketch square [0, s]² covers one side of the cube [0, s]³
        const kdoc::Plane planes[] = {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, s}, {1, 0, 0}, {0, 0, 1}},
                                      {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}}, {{0, s, 0}, {1, 0, 0}, {0, -1, 0}},
                                      {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},  {{s, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
        std::vector<std::string> bodies;
        for (int k = 0; k < 6; ++k) {
            const std::string n = std::to_string(k);
            f.push_back(rect_sketch("p" + n, 0, 0, s, s, planes[k]));
            f.push_back(feature("patch" + n, "patch", R"("sketch":"p)" + n + R"(","regions":[])"));
            bodies.push_back(n);
        }
        f.push_back(feature("st", "stitch", R"("bodies":)" + list(bodies)));
        out.push_back({"six patches stitched", doc(f)});
    }
    // a shell with rounded joins round counterbored holes, and one of a block with a filleted hole
    out.push_back({"plate shelled round its holes", kdoc::plate_doc({}, {})});
    out.push_back({"block shelled open at the front", kdoc::block_doc({}, {})});
    // A revolved L-section 2 mm thick shelled with walls of 1: the shell's inward offset closes up,
    // and the faces of that offset, in an order of memory addresses, once decided whether the shell
    // failed or which of two bodies it gave; every process refuses it now. With walls of 0.8 the
    // ring is hollowed.
    out.push_back({"ring shelled where its walls meet", shelled_ring_doc(1)});
    out.push_back({"ring shelled with walls that do not meet", shelled_ring_doc(0.8)});
    if (const char* step = std::getenv(kStepFile))
        out.push_back({"a STEP file imported", doc({feature("im", "import", R"("path":)" + kdoc::quoted(step))})});

    const std::filesystem::path dir = std::filesystem::path(PLOVEX_TEST_DATA) / "rebuild" / "corpus";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) out.push_back({path.filename().string(), read_file(path)});
    return out;
}

std::string reply_of(const std::string& text) {
    auto parsed = lib::parse(text);
    if (!parsed) return "unreadable: " + parsed.error();
    rebuild::Model model = rebuild::rebuild_depth(*parsed, 0);
    return lib::pack_reply(model);
}

// FNV-1a over the reply's bytes, as hexadecimal text.
std::string digest(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    std::ostringstream s;
    s << std::hex << h << '.' << std::dec << bytes.size();
    return s.str();
}

// Case name -> digest of its reply, in this process, in the given order of cases.
std::map<std::string, std::string> digests(const std::vector<Case>& all, std::size_t start = 0) {
    std::map<std::string, std::string> out;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Case& c = all[(start + k) % all.size()];
        out[c.name] = digest(reply_of(c.text));
    }
    return out;
}

// A STEP file of a part whose faces the reader gets in the file's order: a filleted block with a
// cut through it.
std::string write_step(const std::filesystem::path& path) {
    const rebuild::Model made = replay(
        doc({rect_sketch("s", 0, 0, 20, 12), extrude("e", "s", 8),
             feature("f", "fillet", R"("edges":[)" + sub_ref({20, 0, 4}) + R"(],"radius":3)"),
             circle_sketch("c", {10, 6}, 2), extrude("h", "c", 8, R"("operation":"cut")")}));
    if (made.shapes.empty()) return "the part to export has no body";
    const std::string names[] = {"block"};
    const occt::Colour colours[] = {std::nullopt};
    auto done = occt::export_cad(made.shapes, names, colours, "block", false, path.string());
    return done ? std::string() : done.error();
}

class ReplayDeterminism : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("plovex-determinism-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        step_ = dir_ / "block.step";
        const std::string written = write_step(step_);
        ASSERT_EQ(written, "");
        ::setenv(kStepFile, step_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(kStepFile);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, step_;
};

std::map<std::string, std::string> read_digests(const std::filesystem::path& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.rfind('\t');
        if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

// What a child process runs: the digests of every case into the file the parent names, after a
// padding allocation of the size it names, so that each process lays out its heap differently.
TEST(ReplayDeterminismChild, DISABLED_WritesTheDigestsOfEveryCase) {
    const char* to = std::getenv(kDigestsTo);
    ASSERT_NE(to, nullptr) << "run by ReplayDeterminism.EveryPartGivesTheSameBytesInSeparateProcesses";
    const std::size_t pad = std::strtoul(std::getenv(kPadding) ? std::getenv(kPadding) : "0", nullptr, 10);
    std::vector<std::unique_ptr<char[]>> padding;
    for (std::size_t k = 0; k < pad % 64 + 1; ++k) padding.emplace_back(new char[pad + 24 * k]);
    const auto all = cases();
    std::ofstream out(to);
    for (const auto& [name, value] : digests(all, pad % all.size())) out << name << '\t' << value << '\n';
}

TEST_F(ReplayDeterminism, EveryPartGivesTheSameBytesInSeparateProcesses) {
    const auto all = cases();
    for (const Case& c : all) ASSERT_FALSE(c.text.empty()) << c.name << " has no document";
    const std::map<std::string, std::string> here = digests(all);
    ASSERT_EQ(here.size(), all.size()) << "every case has a name of its own";

    // The children run at once, so that they also run under each other's load.
    std::vector<pid_t> children;
    std::vector<std::filesystem::path> outputs;
    for (int k = 0; k < kProcesses; ++k) {
        outputs.push_back(dir_ / ("digests-" + std::to_string(k)));
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kDigestsTo) + "=" + outputs.back().string());
        env.push_back(std::string(kPadding) + "=" + std::to_string(4096 * k + 40 * k * k + 8));
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=ReplayDeterminismChild.DISABLED_WritesTheDigestsOfEveryCase";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
        // the children's own test output would only repeat what this test reports
        posix_spawn_file_actions_t quiet;
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data());
        ::posix_spawn_file_actions_destroy(&quiet);
        ASSERT_EQ(spawned, 0);
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid << " failed";
    }
    for (int k = 0; k < kProcesses; ++k) {
        const auto there = read_digests(outputs[static_cast<std::size_t>(k)]);
        ASSERT_EQ(there.size(), here.size()) << "process " << k;
        for (const auto& [name, value] : here) {
            const auto it = there.find(name);
            ASSERT_NE(it, there.end()) << name << " missing from process " << k;
            EXPECT_EQ(it->second, value) << name << ": process " << k << " gave other bytes";
        }
    }
}

TEST_F(ReplayDeterminism, EveryPartGivesTheSameBytesOnFourThreadsAtOnce) {
    const auto all = cases();
    const std::map<std::string, std::string> alone = digests(all);
    std::vector<std::map<std::string, std::string>> got(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t)
        threads.emplace_back([&, t] { got[t] = digests(all, t * all.size() / got.size()); });
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < got.size(); ++t)
        for (const auto& [name, value] : alone) EXPECT_EQ(got[t][name], value) << name << ": thread " << t;
}

TEST(ReplayDeterminismOffset, ACubeOffsetByOneGivesTheSameBytesInTenRebuilds) {
    const std::string text = doc({rect_sketch("s", 0, 0, 10, 10), extrude("e", "s", 10),
                                  feature("t", "thicken", R"("mode":"body","body":0,"distance":1)")});
    const std::string first = reply_of(text);
    const rebuild::Model model = replay(text);
    ASSERT_EQ(model.shapes.size(), 1u);
    // 6 faces moved out, 12 rounded edges, 8 rounded corners
    EXPECT_NEAR(model.report.bodies[0].volume, 1000 + 6 * 100 + 12 * 10 * 3.14159265358979 / 4 + 4.18879020478639,
                1e-3);
    std::vector<std::unique_ptr<char[]>> padding;
    for (int k = 0; k < 10; ++k) {
        padding.emplace_back(new char[static_cast<std::size_t>(1000 * k + 8)]);
        EXPECT_TRUE(reply_of(text) == first) << "rebuild " << k << " gave other bytes";
    }
}

// The edited plate shelled round its counterbored holes: the shell gives the wires of its rim in
// an order of memory addresses (their edges listed backwards or out of sequence), which reached
// the numbers of the rim's edges and the order of its mesh's points.
TEST(ReplayDeterminismShell, APlateShelledRoundItsHolesGivesTheSameBytesOnFourThreads) {
    const std::string text = kdoc::plate_doc({}, {});
    const std::string alone = reply_of(text);
    std::vector<std::string> got(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) threads.emplace_back([&, t] { got[t] = reply_of(text); });
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < got.size(); ++t) EXPECT_TRUE(got[t] == alone) << "thread " << t;
}

}  // namespace
