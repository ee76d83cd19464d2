// The export_model command through the real dispatcher and its blocking workers: a kernel document
// replayed and written as STEP, IGES or STL, read back with OpenCASCADE's readers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <thread>

#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>

#include "../lib/test_shell.h"
#include "assembly/request.h"
#include "exchange_files.h"
#include "kernel_docs.h"
#include "lib/export_colours.h"
#include "lib/export_formats.h"
#include "lib/export_model.h"
#include "lib/replace_file.h"
#include "model/json_writer.h"
#include "readback.h"

using lib::Answer;
using readback::Xcaf;

extern char** environ;

namespace {

// Three 10 mm cubes side by side, each its own body.
std::string three_cubes() {
    using namespace kdoc;
    return doc({rect_sketch("s1", 0, 0, 10, 10), extrude("e1", "s1", 10), rect_sketch("s2", 20, 0, 30, 10),
                extrude("e2", "s2", 10), rect_sketch("s3", 40, 0, 50, 10), extrude("e3", "s3", 10)});
}

std::string one_cube() {
    using namespace kdoc;
    return doc({rect_sketch("s1", 0, 0, 10, 10), extrude("e1", "s1", 10)});
}

class ExportJob : public xfiles::TempFolder {
protected:
    // export_model with the document, the path, the format and `extra` members ("" for none).
    Answer run(const std::string& doc, const std::string& file, const std::string& format,
               const std::string& extra = "") {
        std::string args = "{\"doc\":" + model::json::write_string(doc) +
                           ",\"path\":" + model::json::write_string(file) +
                           ",\"format\":" + model::json::write_string(format);
        if (!extra.empty()) args += "," + extra;
        args += "}";
        return shell_.call("export_model", args);
    }

    test::TestShell shell_;
};

double volume(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

struct Named {
    std::optional<std::string> name;
    std::optional<readback::Rgb> colour;
};

// The sub-shapes' names and colours from left to right (the reader keeps its own label order).
std::vector<Named> bodies_of(const Xcaf& read) {
    std::vector<std::pair<double, Named>> found;
    for (const auto& root : read.roots()) {
        for (const auto& sub : read.subshapes(root)) {
            Bnd_Box box;
            BRepBndLib::Add(read.shapes()->GetShape(sub), box);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            found.push_back({x0 + x1, {Xcaf::name(sub), read.colour(sub)}});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Named> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

TEST_F(ExportJob, BodyNamesFallBackToTheirNumberAndLoseTheirLineFeeds) {
    const std::string file = path("three.step");
    const Answer a = run(three_cubes(), file, "step",
                         R"("name":"Bracket","names":["A","","C\nD"],"colors":[[1,0,0],null,[0,0,1]])");
    ASSERT_TRUE(a.ok()) << a.body;
    EXPECT_EQ(a.form, Answer::Form::Null);
    Xcaf read(file);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.roots().size(), 1u);
    EXPECT_EQ(Xcaf::name(read.roots()[0]), "Bracket");
    const auto bodies = bodies_of(read);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0].name, "A");
    EXPECT_EQ(bodies[1].name, "Body2");
    EXPECT_EQ(bodies[2].name, "C D");
    ASSERT_TRUE(bodies[0].colour && bodies[2].colour);
    EXPECT_NEAR((*bodies[0].colour)[0], 1, 1e-3);
    EXPECT_FALSE(bodies[1].colour.has_value());
    EXPECT_NEAR((*bodies[2].colour)[2], 1, 1e-3);
    EXPECT_NEAR(volume(read.shapes()->GetShape(read.roots()[0])), 3000, 1e-6);
}

TEST_F(ExportJob, OneBodyPutsThePartNameAndItsColourOnTheRoot) {
    const std::string file = path("one.step");
    const Answer a = run(one_cube(), file, "step", R"("name":"Bracket","colors":[[0.2,0.4,0.6]])");
    ASSERT_TRUE(a.ok()) << a.body;
    Xcaf read(file);
    ASSERT_EQ(read.roots().size(), 1u);
    EXPECT_EQ(read.names_below(read.roots()[0]), std::vector<std::string>{"Bracket"});
    const auto colour = read.colour(read.roots()[0]);
    ASSERT_TRUE(colour.has_value());
    EXPECT_NEAR((*colour)[1], 0.4, 1e-3);
    EXPECT_EQ(xfiles::slurp(file).find("Body1"), std::string::npos);
}

// Absent and null extras are the same call: numbered bodies, no colours, the part named "Part"
// (also as the STEP product). A null colour leaves only that body uncoloured.
TEST_F(ExportJob, AbsentAndNullExtras) {
    struct Case {
        const char* what;
        const char* extra;
    } cases[] = {{"absent", ""}, {"null", R"("names":null,"colors":null,"name":null)"}, {"empty name", R"("name":"")"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path(std::string(c.what) + ".step");
        const Answer a = run(three_cubes(), file, "step", c.extra);
        ASSERT_TRUE(a.ok()) << a.body;
        Xcaf read(file);
        ASSERT_EQ(read.roots().size(), 1u);
        EXPECT_EQ(Xcaf::name(read.roots()[0]), "Part");
        const auto bodies = bodies_of(read);
        ASSERT_EQ(bodies.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bodies[i].name, "Body" + std::to_string(i + 1));
            EXPECT_FALSE(bodies[i].colour.has_value());
        }
        EXPECT_NE(xfiles::slurp(file).find("PRODUCT('Part'"), std::string::npos);
    }
    const std::string file = path("uncoloured.step");
    const Answer a = run(three_cubes(), file, "step", R"("colors":[[1,0,0],null,[0,1,0]])");
    ASSERT_TRUE(a.ok()) << a.body;
    const auto bodies = bodies_of(Xcaf(file));
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_TRUE(bodies[0].colour.has_value());
    EXPECT_FALSE(bodies[1].colour.has_value());
    EXPECT_TRUE(bodies[2].colour.has_value());
}

TEST_F(ExportJob, ANulCharacterIsAnInvalidPath) {
    for (const std::string extra : {R"("name":"a\u0000b")", R"("names":["x\u0000y"])"}) {
        const Answer a = run(one_cube(), path("nul.step"), "step", extra);
        EXPECT_EQ(a.body, "invalid path") << extra;
    }
    const Answer a = run(one_cube(), path("a") + std::string("\0b", 2), "step");
    EXPECT_EQ(a.body, "invalid path");
    EXPECT_TRUE(xfiles::listing(folder()).empty());
}

TEST_F(ExportJob, FailureTexts) {
    const std::string empty = kdoc::doc({});
    const std::string missing = path("no/folder/out");
    const std::string no_folder = missing + ": No such file or directory (os error 2)";
    struct Case {
        const char* what;
        std::string doc, file, format, text;
    } cases[] = {
        {"no body beats an unknown format", empty, path("x.xyz"), "xyz", "nothing to export"},
        {"no body", empty, path("x.step"), "step", "nothing to export"},
        {"format in capitals", one_cube(), path("x.step"), "STEP", "unknown format STEP"},
        {"format with a blank", one_cube(), path("x.step"), "step ", "unknown format step "},
        {"step folder", one_cube(), missing, "step", "could not write the STEP file: " + no_folder},
        {"iges folder", one_cube(), missing, "iges", "could not write the IGES file: " + no_folder},
        {"stl folder", one_cube(), missing, "stl", "could not write STL file: " + no_folder},
        {"document", "{", path("x.step"), "step", "document error: EOF while parsing an object at line 1 column 1"},
    };
    for (const Case& c : cases) {
        const Answer a = run(c.doc, c.file, c.format);
        ASSERT_EQ(a.form, Answer::Form::Error) << c.what;
        if (std::string(c.what) == "document") EXPECT_EQ(a.body.rfind("document error: ", 0), 0u) << a.body;
        else EXPECT_EQ(a.body, c.text) << c.what;
    }
    EXPECT_TRUE(xfiles::listing(folder()).empty());
}

// The assembly export of one cube to `file`.
std::string assembly_export(const std::string& file) {
    const std::string body = R"({"parts":[{"doc":)" + model::json::write_string(one_cube()) +
                             R"(}],"insts":[{"part":0,"m":[1,0,0,0,0,1,0,0,0,0,1,0]}],"path":)" +
                             model::json::write_string(file) + "}";
    auto a = assembly::request("export", body);
    return a ? "answered " + *a : a.error();
}

// Every export answers a relative path as the saves answer it, and writes nothing into the
// service's working folder.
TEST_F(ExportJob, ARelativePathIsRefusedAsTheSavesRefuseIt) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder());
    for (const std::string relative : {"out.step", "sub/out.step", "./out.step", "../out.step", ""}) {
        const Answer saved = shell_.call("save_text",
                                         "{\"path\":" + model::json::write_string(relative) + ",\"text\":\"x\"}");
        ASSERT_EQ(saved.form, Answer::Form::Error) << relative;
        EXPECT_EQ(saved.body, relative + ": not an absolute path") << relative;
        for (const lib::ExportFormat& format : lib::export_formats()) {
            const Answer a = run(one_cube(), relative, std::string(format.name));
            EXPECT_EQ(a.body, saved.body) << relative << " " << format.name;
        }
        EXPECT_EQ(assembly_export(relative), saved.body) << relative;
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(xfiles::listing(folder()).empty());
}

// The process's file-size limit held at `most_bytes` (none: left as it is) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t most_bytes) {
        if (most_bytes == RLIM_INFINITY || ::getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
        const rlimit held{most_bytes, before_.rlim_max};
        held_ = ::setrlimit(RLIMIT_FSIZE, &held) == 0;
    }
    ~FileSizeLimit() {
        if (held_) ::setrlimit(RLIMIT_FSIZE, &before_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    bool held_ = false;
};

// A failed export says why, in the system's words, after its format's text; the folder keeps no
// temporary file. A full disk is a small file system filled up, where the superuser may mount one.
// Under a file-size limit smaller than the export the process goes on (it ignores the signal, as
// the program does from its start) and the earlier file stays as it was.
TEST_F(ExportJob, FailuresSayWhyInTheSystemsWords) {
    const std::string long_name = path(std::string(300, 'n') + ".out");
    const std::string no_folder = path("no/folder/out");
    const std::string loop = path("loop.out");
    ASSERT_EQ(::symlink("loop.out", loop.c_str()), 0);
    const std::string folder_target = path("a folder.out");
    ASSERT_EQ(::mkdir(folder_target.c_str(), 0755), 0);
    const std::string limited = path("limited.out");
    xfiles::write(limited, "earlier");
    struct Case {
        const char* what;
        std::string file;
        int err;
        rlim_t most_bytes = RLIM_INFINITY;  // the file-size limit while the case runs
    };
    std::vector<Case> cases = {
        {"a name too long", long_name, ENAMETOOLONG},
        {"no such folder", no_folder, ENOENT},
        {"a link loop", loop, ELOOP},
        {"a folder", folder_target, EISDIR},
        {"a file-size limit", limited, EFBIG, 1024},
    };
    const std::string small = path("small");
    ASSERT_EQ(::mkdir(small.c_str(), 0755), 0);
    std::string mounted;
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") == 0) {
        mounted = small;
        // filled to the last byte, so every write fails and no file of ours stays
        const int fd = ::open((small + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
        cases.push_back({"no space left", small + "/full.out", ENOSPC});
    }
    const std::vector<std::string> before = xfiles::listing(folder());
    lib::ignore_file_size_signal();
    for (const Case& c : cases) {
        const FileSizeLimit limit(c.most_bytes);
        const std::string why = c.file + ": " + std::strerror(c.err) + " (os error " + std::to_string(c.err) + ")";
        for (const lib::ExportFormat& format : lib::export_formats()) {
            const Answer a = run(three_cubes(), c.file, std::string(format.name));
            EXPECT_EQ(a.body, std::string(format.failed) + ": " + why) << c.what << " " << format.name;
        }
        EXPECT_EQ(assembly_export(c.file), std::string(lib::step_format().failed) + ": " + why) << c.what;
    }
    EXPECT_EQ(xfiles::listing(folder()), before);
    EXPECT_EQ(xfiles::slurp(limited), "earlier");
    if (!mounted.empty()) {
        EXPECT_EQ(xfiles::listing(small), std::vector<std::string>{"filler"});
        ::umount2(mounted.c_str(), MNT_DETACH);
    } else {
        GTEST_SKIP() << "no small file system could be mounted: a full disk was not tried";
    }
}

// A feature that fails does not stop the export: the bodies the replay made are written.
TEST_F(ExportJob, AFailingFeatureLeavesTheOtherBodiesToExport) {
    using namespace kdoc;
    const std::string doc = kdoc::doc({rect_sketch("s1", 0, 0, 10, 10), extrude("e1", "s1", 10),
                                       extrude("bad", "no-such-sketch", 5, R"("operation":"cut")"),
                                       rect_sketch("s2", 20, 0, 30, 10), extrude("e2", "s2", 10)});
    const std::string file = path("two.step");
    const Answer a = run(doc, file, "step", R"("names":["Left","Right"])");
    ASSERT_TRUE(a.ok()) << a.body;
    const auto bodies = bodies_of(Xcaf(file));
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].name, "Left");
    EXPECT_EQ(bodies[1].name, "Right");
}

// The deflection is 0.0006 of the model's size, clamped to 0.002..0.5 and then halved.
TEST(StlDeflection, ScalesWithTheModelWithinItsBounds) {
    struct Case {
        double size, deflection;
    } cases[] = {
        {std::sqrt(300.0), 0.0051962},  // a 10 mm cube: 17.32 mm
        {3.3, 0.001},
        {3.3334, 0.00100002},
        {0.0, 0.001},
        {833.3, 0.24999},
        {833.4, 0.25},
        {5000, 0.25},
    };
    for (const Case& c : cases) EXPECT_NEAR(lib::stl_deflection(c.size), c.deflection, 1e-6) << c.size;
}

TEST_F(ExportJob, StlOfSeveralBodiesIsOneClosedMeshOfTheirVolume) {
    const std::string file = path("cubes.stl");
    const Answer a = run(three_cubes(), file, "stl");
    ASSERT_TRUE(a.ok()) << a.body;
    const std::string bytes = xfiles::slurp(file);
    ASSERT_GE(bytes.size(), 84u);
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + 80, 4);
    EXPECT_EQ(n, 36u);
    EXPECT_EQ(bytes.size(), 84u + 50u * n);
    EXPECT_NEAR(xfiles::stl_volume(bytes), 3000, 3000 * 0.005);
    EXPECT_TRUE(xfiles::stl_closed(bytes));
}

TEST_F(ExportJob, IgesReadsBackWithTheBodiesVolume) {
    const std::string file = path("three.igs");
    const Answer a = run(three_cubes(), file, "iges", R"("name":"Bracket","names":["A","B","C"])");
    ASSERT_TRUE(a.ok()) << a.body;
    Xcaf read(file, true);
    ASSERT_TRUE(read.ok());
    double total = 0;
    for (const auto& root : read.roots()) total += volume(read.shapes()->GetShape(root));
    EXPECT_NEAR(total, 3000, 1e-3);
    // the reader names only the top entity; the bodies' names are in the file (TheSameExportGivesTheSameBytes)
    ASSERT_EQ(read.roots().size(), 1u);
    EXPECT_EQ(Xcaf::name(read.roots()[0]), "Bracket");
}

// An export never replaces what is not a regular file: a pipe, a device or a link to either is
// refused before anything is written and stays what it was; a link to a regular file (or to none
// yet) is followed and stays a link. The device node is made only where the superuser may; a link
// to /dev/null stands in everywhere (a fault there could only replace the link).
TEST_F(ExportJob, PipesDevicesAndLinksAreNeverReplaced) {
    auto kind = [](const std::string& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    };
    const std::string pipe = path("pipe.step"), device = path("null.step");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const bool made_device = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    ::symlink(pipe.c_str(), path("to-pipe.step").c_str());
    ::symlink("/dev/null", path("to-null.stl").c_str());
    ::symlink("made.step", path("to-new.step").c_str());
    xfiles::write(path("real.igs"), "earlier");
    ::symlink("real.igs", path("to-real.igs").c_str());
    struct Case {
        std::string file, format, answer;
        mode_t left;  // what stands at `file` afterwards
    } cases[] = {
        {pipe, "step", pipe + ": not a regular file but a named pipe", S_IFIFO},
        {path("to-pipe.step"), "stl", path("to-pipe.step") + ": not a regular file but a named pipe", S_IFLNK},
        {path("to-null.stl"), "stl", path("to-null.stl") + ": not a regular file but a device", S_IFLNK},
        {path("to-new.step"), "step", "", S_IFLNK},
        {path("to-real.igs"), "iges", "", S_IFLNK},
    };
    for (const Case& c : cases) {
        const Answer a = run(one_cube(), c.file, c.format);
        if (c.answer.empty()) EXPECT_TRUE(a.ok()) << c.file << ": " << a.body;
        else EXPECT_EQ(a.body, c.answer) << c.file;
        EXPECT_EQ(kind(c.file), c.left) << c.file;
    }
    EXPECT_EQ(kind(pipe), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(kind("/dev/null"), static_cast<mode_t>(S_IFCHR));
    EXPECT_NE(xfiles::slurp(path("made.step")).find("ISO-10303-21"), std::string::npos);
    EXPECT_NE(xfiles::slurp(path("real.igs")), "earlier");
    if (made_device) {
        const Answer a = run(one_cube(), device, "step");
        EXPECT_EQ(a.body, device + ": not a regular file but a device");
        EXPECT_EQ(kind(device), static_cast<mode_t>(S_IFCHR));
    }
    std::vector<std::string> expected = {"made.step",   "pipe.step",    "real.igs",   "to-new.step",
                                         "to-null.stl", "to-pipe.step", "to-real.igs"};
    if (made_device) expected.insert(expected.begin() + 1, "null.step");
    EXPECT_EQ(xfiles::listing(folder()), expected) << "no temporary file may stay";
    if (!made_device) GTEST_SKIP() << "a device node needs the superuser: only the link to /dev/null was tried";
}

// File names up to the system's limit of 255 bytes export in each format, replacing an earlier
// file of that name.
TEST_F(ExportJob, NamesUpToTheLongestValidOneExport) {
    for (std::size_t length : {244u, 250u, 255u}) {
        for (const char* format : {"step", "iges", "stl"}) {
            const std::string name = std::string(length - 4, 'n') + "." + std::string(format).substr(0, 3);
            const std::string file = path(name);
            xfiles::write(file, "earlier");
            const Answer a = run(one_cube(), file, format);
            EXPECT_TRUE(a.ok()) << length << " " << format << ": " << a.body;
            EXPECT_GT(xfiles::slurp(file).size(), 84u) << length << " " << format;
            EXPECT_EQ(xfiles::listing(folder()), std::vector<std::string>{name});
            std::filesystem::remove(file);
        }
    }
}

// A refused export leaves the earlier file whole and nothing else beside it.
TEST_F(ExportJob, AFailedExportLeavesTheEarlierFile) {
    const std::string file = path("kept.step");
    xfiles::write(file, "earlier content");
    const Answer a = run(one_cube(), file, "step", R"("colors":[[0.5,2.0,0.5]])");
    EXPECT_EQ(a.form, Answer::Form::Error);
    EXPECT_EQ(xfiles::slurp(file), "earlier content");
    EXPECT_EQ(xfiles::listing(folder()), std::vector<std::string>{"kept.step"});
}

// What TheSameExportGivesTheSameBytes exports, and where its child process writes.
constexpr const char* kSameBytesExtra = R"("name":"Bracket","names":["A","B","C"],"colors":[[1,0,0],[0,1,0],[0,0,1]])";
constexpr const char* kExportsTo = "PLOVEX_EXPORTS_TO";

// What the child process runs: each format's export into the folder the parent names.
TEST_F(ExportJob, DISABLED_ExportsForTheParent) {
    const char* to = std::getenv(kExportsTo);
    ASSERT_NE(to, nullptr) << "run by ExportJob.TheSameExportGivesTheSameBytes";
    std::vector<std::unique_ptr<char[]>> padding;
    padding.emplace_back(new char[20000]);
    for (const lib::ExportFormat& format : lib::export_formats()) {
        const std::string file = std::string(to) + "/child." + std::string(format.extension);
        ASSERT_TRUE(run(three_cubes(), file, std::string(format.name), kSameBytesExtra).ok()) << format.name;
    }
}

// This test program again, running only `filter`, with `env` added to its environment; whether
// it ended well.
bool run_child(const std::string& filter, const std::string& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    vars.push_back(env);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string only = "--gtest_filter=" + filter, disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), only.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same export gives the same bytes in every format: in this process, where the replay's
// shapes lie elsewhere in memory each time (a padding allocation before each export moves them),
// and in another process started a second later. IGES numbered the name entries of the part and
// its bodies in the order of the shapes' addresses, and dated its header by the clock when the
// process first exported.
TEST_F(ExportJob, TheSameExportGivesTheSameBytes) {
    std::map<std::string, std::string> first;
    for (const lib::ExportFormat& format : lib::export_formats()) {
        const std::string file = path("first." + std::string(format.extension));
        ASSERT_TRUE(run(three_cubes(), file, std::string(format.name), kSameBytesExtra).ok()) << format.name;
        first[std::string(format.name)] = xfiles::slurp(file);
        ASSERT_FALSE(first[std::string(format.name)].empty());
    }
    std::vector<std::unique_ptr<char[]>> padding;
    for (int k = 0; k < 8; ++k) {
        padding.emplace_back(new char[static_cast<std::size_t>(4096 * k + 40 * k * k + 8)]);
        for (const lib::ExportFormat& format : lib::export_formats()) {
            const std::string file = path("again." + std::string(format.extension));
            ASSERT_TRUE(run(three_cubes(), file, std::string(format.name), kSameBytesExtra).ok()) << format.name;
            EXPECT_TRUE(xfiles::slurp(file) == first[std::string(format.name)])
                << format.name << ": export " << k + 2 << " gave other bytes";
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(run_child("ExportJob.DISABLED_ExportsForTheParent", std::string(kExportsTo) + "=" + folder()));
    for (const lib::ExportFormat& format : lib::export_formats())
        EXPECT_TRUE(xfiles::slurp(path("child." + std::string(format.extension))) == first[std::string(format.name)])
            << format.name << ": the other process gave other bytes";
    // every name is written once, as a name entity of its own
    const std::string& iges = first["iges"];
    for (const char* name : {"406,1,7HBracket;", "406,1,1HA;", "406,1,1HB;", "406,1,1HC;"}) {
        const std::size_t at = iges.find(name);
        EXPECT_NE(at, std::string::npos) << name;
        EXPECT_EQ(iges.find(name, at + 1), std::string::npos) << name;
    }
}

// The export with the assembly's one cube, its colours `colours` (a JSON list), to `file`, through
// the command; the answer's text, "" for success.
std::string coloured_assembly_export(test::TestShell& shell, const std::string& file, const std::string& colours) {
    const std::string body = R"({"parts":[{"doc":)" + model::json::write_string(one_cube()) +
                             R"(,"name":"Bracket","colors":)" + colours +
                             R"(}],"insts":[{"part":0,"m":[1,0,0,0,0,1,0,0,0,0,1,0]}],"path":)" +
                             model::json::write_string(file) + "}";
    const Answer a = shell.call("assembly_request",
                                R"({"kind":"export","body":)" + model::json::write_string(body) + "}");
    return a.ok() ? std::string() : a.body;
}

// A colour component outside 0..1 is refused in the same words by every export, before anything
// is written; body 2's colour carries it, in any of its three places. A value JSON cannot hold
// (not a number, beyond the doubles) is refused by the arguments' reader first.
TEST_F(ExportJob, AColourOutsideZeroToOneIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* colour;   // body 2's
        std::string refusal;  // after "the colour of body 2"; empty: the arguments' reader's
    } cases[] = {
        {"[1.5,0.5,0.5]", " has a component 1.5 outside 0..1"},
        {"[0.5,-0.1,0.5]", " has a component -0.1 outside 0..1"},
        {"[0.5,0.5,1.0000001]", " has a component 1.0000001 outside 0..1"},
        {"[-1,0,0]", " has a component -1 outside 0..1"},
        {"[NaN,0,0]", ""},
        {"[0,1e999,0]", ""},
    };
    const std::string earlier = path("earlier.out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        const std::string colours = std::string("[[0,0,0],") + c.colour + ",[1,1,1]]";
        for (const lib::ExportFormat& format : lib::export_formats()) {
            xfiles::write(earlier, "earlier");
            const Answer a = run(three_cubes(), earlier, std::string(format.name), R"("colors":)" + colours);
            ASSERT_EQ(a.form, Answer::Form::Error) << format.name;
            if (c.refusal.empty())
                EXPECT_EQ(a.body.rfind("invalid arguments for command `export_model`", 0), 0u) << a.body;
            else EXPECT_EQ(a.body, "the colour of body 2" + c.refusal) << format.name;
            EXPECT_EQ(xfiles::slurp(earlier), "earlier") << format.name;
            // a new file is not made either
            EXPECT_EQ(run(three_cubes(), path("new.out"), std::string(format.name), R"("colors":)" + colours).form,
                      Answer::Form::Error);
            EXPECT_EQ(xfiles::listing(folder()), std::vector<std::string>{"earlier.out"}) << format.name;
        }
        const std::string refused = coloured_assembly_export(shell_, earlier, colours);
        if (c.refusal.empty()) EXPECT_EQ(refused.rfind("bad assembly request: ", 0), 0u) << refused;
        else EXPECT_EQ(refused, "the colour of body 2 of part Bracket" + c.refusal);
        EXPECT_EQ(xfiles::slurp(earlier), "earlier");
        EXPECT_EQ(xfiles::listing(folder()), std::vector<std::string>{"earlier.out"});
    }
    // the bounds themselves are colours
    for (const lib::ExportFormat& format : lib::export_formats()) {
        const std::string file = path("bounds." + std::string(format.extension));
        const Answer a = run(three_cubes(), file, std::string(format.name), R"("colors":[[0,0,0],[1,1,1],[0,1,0]])");
        EXPECT_TRUE(a.ok()) << format.name << ": " << a.body;
        EXPECT_GT(xfiles::slurp(file).size(), 84u) << format.name;
    }
    EXPECT_EQ(coloured_assembly_export(shell_, path("bounds-assembly.step"), "[[0,0,0],[1,1,1]]"), "");
    const auto coloured = bodies_of(Xcaf(path("bounds.step")));
    ASSERT_EQ(coloured.size(), 3u);
    ASSERT_TRUE(coloured[0].colour && coloured[1].colour);
    EXPECT_NEAR((*coloured[0].colour)[0], 0, 1e-6);
    EXPECT_NEAR((*coloured[1].colour)[2], 1, 1e-6);
}

// An unnamed part is named by its place; a colour past the bodies is checked as well; a NaN or an
// infinity (which a caller other than JSON could hand over) is refused like any other value.
TEST(ExportColours, TheRefusalNamesTheBodyAndItsOwner) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto rgb = [](double r, double g, double b) { return occt::Colour(std::array<double, 3>{r, g, b}); };
    struct Case {
        std::vector<occt::Colour> colours;
        std::string owner;
        std::optional<std::string> refusal;
    } cases[] = {
        {{}, "", std::nullopt},
        {{std::nullopt, rgb(0, 0.5, 1)}, "", std::nullopt},
        {{rgb(0, 0, 0), rgb(0, nan, 0)}, "", "the colour of body 2 has a component NaN outside 0..1"},
        {{rgb(inf, 0, 0)}, "part 3", "the colour of body 1 of part 3 has a component inf outside 0..1"},
        {{rgb(0, 0, -inf)}, "", "the colour of body 1 has a component -inf outside 0..1"},
        {{std::nullopt, std::nullopt, std::nullopt, rgb(0, 2, 0)},
         "",
         "the colour of body 4 has a component 2 outside 0..1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lib::colour_refusal(c.colours, c.owner), c.refusal) << c.refusal.value_or("none");
}

}  // namespace
