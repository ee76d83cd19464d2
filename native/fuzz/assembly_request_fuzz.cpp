// Fuzz target over assembly requests. The input bytes choose a request: its kind, one or two parts
// (a cube, a surface cube, an empty or a broken document), up to four instances with names and
// part indices in and out of range, and placements from exact and near-rigid turns to shears,
// mirrors, singular matrices and numbers of 1e308, each nudged by the bytes; an export goes to a
// file that holds earlier content, to a named pipe or to a link to /dev/null, all in a folder of
// the run's own. Inputs that begin with the byte 0xA5 are instead a request body as they are, run
// as a projection and an interference check (never as an export, whose path they would name).
// Every request must answer: a crash, a hang, a leak, an escaping exception, an empty error, a
// kernel text about scaling or signals, a refusal that leaves no earlier file whole, or an export
// that writes no STEP file is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assembly/request.h"
#include "kernel_docs.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : next() % n; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

using Placement = std::array<double, 12>;

constexpr double c30 = 0.8660254038;  // cos 30° as ten digits store it
const Placement kPlacements[] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},      {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0},
    {0, -1, 0, 30, 1, 0, 0, 0, 0, 0, 1, 0},    {c30, -0.5, 0, 12.5, 0.5, c30, 0, -3, 0, 0, 1, 7},
    {1, 0.2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},    {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0},
    {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1e308, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},  {1, 0, 0, 1e308, 0, 1, 0, 0, 0, 0, 1, 0},
    {1, 0, 0, 1e6, 0, 1, 0, -1e6, 0, 0, 1, 0}, {1 + 5e-7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 - 5e-7, 0},
};
const char* const kNames[] = {"Crank:1", "", "Crank:2", "a\nb", "\xCE\xA9:1"};

std::string json_text(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + '"';
}

const std::vector<std::string>& part_docs() {
    static const std::string cube = kdoc::doc({kdoc::rect_sketch("s1", 0, 0, 10, 10), kdoc::extrude("e1", "s1", 10)});
    static const std::vector<std::string> docs = {
        cube,
        cube,
        kdoc::doc({kdoc::rect_sketch("s1", 0, 0, 10, 10), kdoc::extrude("e1", "s1", 10, R"("surface":true)")}),
        kdoc::doc({}),
        "{",
    };
    return docs;
}

// The run's folder: an export target with earlier content, a named pipe and a link to /dev/null.
struct Targets {
    std::string dir, file, pipe, device;
    Targets() {
        dir = (std::filesystem::temp_directory_path() / ("plovex-asm-fuzz-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        file = dir + "/asm.step";
        pipe = dir + "/pipe.step";
        device = dir + "/null.step";
        ::mkfifo(pipe.c_str(), 0644);
        std::filesystem::create_symlink("/dev/null", device);
    }
    ~Targets() { std::filesystem::remove_all(dir); }
};

const Targets& targets() {
    static const Targets t;
    return t;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void check_error(const std::string& text) {
    if (text.empty() || text.find("scaling") != std::string::npos || text.find("SIGSEGV") != std::string::npos ||
        text.find("' detected") != std::string::npos)
        std::abort();
}

std::string placement_json(Bytes& b) {
    Placement m = kPlacements[b.pick(std::size(kPlacements))];
    // a nudge of up to about 1e-7 on one entry keeps a turn near-rigid; a larger one breaks it
    const std::size_t at = b.pick(12);
    const int nudge = static_cast<std::int8_t>(b.next());  // none where the input has run out
    m[at] += nudge * (b.pick(4) ? 1e-9 : 1e-5);
    std::string out = "[";
    for (std::size_t i = 0; i < m.size(); ++i) out += (i ? "," : "") + kdoc::num(m[i]);
    return out + "]";
}

void structured(Bytes& b) {
    const char* const kinds[] = {"export", "interference", "project"};
    const std::string kind = kinds[b.pick(3)];
    const std::size_t parts = 1 + b.pick(2);
    std::string body = R"({"parts":[)";
    for (std::size_t p = 0; p < parts; ++p)
        body += (p ? "," : "") + std::string(R"({"doc":)") + json_text(part_docs()[b.pick(part_docs().size())]) +
                R"(,"name":"Crank"})";
    body += R"(],"insts":[)";
    // one instance where the input has run out, none only when asked for
    const std::size_t insts = (1 + b.pick(5)) % 5;
    for (std::size_t i = 0; i < insts; ++i)
        body += (i ? "," : "") + std::string(R"({"part":)") + std::to_string(b.pick(parts + 1)) + R"(,"name":)" +
                json_text(kNames[b.pick(std::size(kNames))]) + R"(,"m":)" + placement_json(b) + "}";
    body += "]";
    if (b.pick(2)) body += R"(,"views":[{"dir":[0,0,1],"x":[1,0,0]}])";
    const Targets& t = targets();
    const std::size_t target = b.pick(3);
    const std::string path = target == 0 ? t.file : target == 1 ? t.pipe : t.device;
    if (kind == "export") body += R"(,"path":)" + json_text(path);
    body += "}";

    const std::string earlier = "earlier content";
    if (kind == "export" && target == 0) {
        std::ofstream(t.file, std::ios::binary | std::ios::trunc) << earlier;
    }
    auto answer = assembly::request(kind, body);
    if (!answer) {
        check_error(answer.error());
        if (kind == "export" && target == 0 && slurp(t.file) != earlier) std::abort();
        return;
    }
    if (kind == "export") {
        // only the regular file is ever written
        if (target != 0 || slurp(t.file).rfind("ISO-10303-21", 0) != 0) std::abort();
    }
    struct stat st;
    if (::lstat(t.pipe.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) std::abort();
    if (::lstat(t.device.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) std::abort();
}

void raw(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const char* kind : {"project", "interference"}) {
        auto answer = assembly::request(kind, body);
        if (!answer) check_error(answer.error());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0 && data[0] == 0xA5) {
        raw(data + 1, size - 1);
        return 0;
    }
    Bytes b(data, size);
    structured(b);
    return 0;
}
