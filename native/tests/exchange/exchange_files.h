// Files for the exchange tests: a fresh folder per test, whole-file reads and writes, the folder's
// listing, and what a binary STL file holds (enclosed volume, closed surface).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace xfiles {

namespace fs = std::filesystem;

// Each test gets a folder under the system temp directory, named by process id and test name, so
// parallel test processes never share one. The folder is cleared before it is created, dropping
// leftovers from a crashed run, and removed again at teardown.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("plovex_exchange_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string folder() const { return dir_.string(); }

    fs::path dir_;
};

// Reads a whole file as raw bytes. A file that cannot be opened reads as an empty string.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists only the folder's direct entries, sorted, so a listing compares to a fixed vector whatever
// order the filesystem returns.
inline std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Tri = std::array<std::array<float, 3>, 3>;

// A binary STL is an 80-byte header, a 4-byte triangle count, then 50 bytes per triangle: a
// 12-byte normal (skipped here), three 12-byte vertices and 2 attribute bytes. For 12 triangles
// that is 84 + 600 = 684 bytes. The loop stops early if the bytes run out.
inline std::vector<Tri> stl_triangles(const std::string& bytes) {
    std::vector<Tri> out;
    if (bytes.size() < 84) return out;
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + 80, 4);
    for (std::uint32_t t = 0; t < n && 84 + 50 * (t + 1) <= bytes.size(); ++t) {
        Tri tri;
        std::memcpy(tri.data(), bytes.data() + 84 + 50 * t + 12, 36);
        out.push_back(tri);
    }
    return out;
}

// The volume the triangles enclose (divergence theorem).
inline double stl_volume(const std::string& bytes) {
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin, a·(b×c)/6.
    // Outward-wound faces of a closed surface sum to the enclosed volume.
    double v = 0;
    for (const Tri& t : stl_triangles(bytes)) {
        const auto& a = t[0];
        const auto& b = t[1];
        const auto& c = t[2];
        v += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
              double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
              double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
             6.0;
    }
    return v;
}

// Every edge is used by exactly two triangles, once in each direction.
inline bool stl_closed(const std::string& bytes) {
    // Edges are keyed by their exact float coordinates, so shared vertices must match bit for bit.
    // A file with no triangles counts as not closed.
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
    const auto tris = stl_triangles(bytes);
    if (tris.empty()) return false;
    for (const Tri& t : tris)
        for (int k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        // A count above 1 means two triangles use the same edge in the same direction. The reverse
        // edge must also appear exactly once.
        if (count != 1) return false;
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return true;
}

}  // namespace xfiles
