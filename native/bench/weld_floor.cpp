// The floor that the workbench's soup welding is measured against: a plain hash weld in C++,
// built natively, over the same soup file. Every corner is quantised to whole multiples of the
// tolerance, found or added in an open-addressing table of rounded points, and the triangles are
// written over the points in order of first meeting with each point at its first corner's
// position. It does less than the workbench's welding (no collapsed or repeated triangles are
// dropped, no parts joined), which makes it a floor. bench/mesh.bench.ts writes the soup, runs this
// program between its own rounds and prints both.
// Usage: weld_floor SOUP_FILE TOLERANCE [ROUNDS]; the file holds the vertex count and the
// triangle count (u32 each), the positions (f32 × 3 per vertex) and the indices (u32 × 3 per
// triangle), little-endian. Prints one line per round: "weld_floor <wall ms> <CPU ms> <points>
// <triangles>".
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

namespace {

struct Soup {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

bool read_soup(const char* path, Soup& soup) {
    std::ifstream in(path, std::ios::binary);
    std::uint32_t counts[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(counts), sizeof counts)) return false;
    soup.positions.resize(std::size_t{counts[0]} * 3);
    soup.indices.resize(std::size_t{counts[1]} * 3);
    in.read(reinterpret_cast<char*>(soup.positions.data()), std::streamsize(soup.positions.size() * 4));
    in.read(reinterpret_cast<char*>(soup.indices.data()), std::streamsize(soup.indices.size() * 4));
    return bool(in);
}

std::uint32_t point_hash(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint32_t h = (std::uint32_t(x) ^ (std::uint32_t(x) >> 16)) * 0x85ebca6bu + std::uint32_t(y);
    h = (h ^ (h >> 13)) * 0xc2b2ae35u + std::uint32_t(z);
    return (h ^ (h >> 16)) * 0x9e3779b1u;
}

struct Welded {
    std::vector<float> positions;
    std::vector<std::uint32_t> indices;
};

Welded weld(const Soup& soup, double tolerance) {
    const double inverse = 1.0 / tolerance;
    const std::size_t corners = soup.indices.size();
    // room for a quarter as many points as corners at most half full; doubled when that is passed
    std::size_t slots = 64;
    while (slots < corners / 2) slots *= 2;
    std::vector<std::int32_t> table(slots, -1);
    std::vector<std::int32_t> keys;
    keys.reserve(corners / 2 * 3);
    Welded out;
    out.indices.resize(corners);
    out.positions.reserve(corners / 2 * 3);
    for (std::size_t i = 0; i < corners; ++i) {
        const float* p = &soup.positions[std::size_t{soup.indices[i]} * 3];
        const auto x = std::int32_t(std::floor(p[0] * inverse + 0.5));
        const auto y = std::int32_t(std::floor(p[1] * inverse + 0.5));
        const auto z = std::int32_t(std::floor(p[2] * inverse + 0.5));
        std::size_t mask = table.size() - 1;
        std::size_t at = point_hash(x, y, z) & mask;
        std::int32_t found = -1;
        for (; table[at] >= 0; at = (at + 1) & mask) {
            const std::int32_t* k = &keys[std::size_t(table[at]) * 3];
            if (k[0] == x && k[1] == y && k[2] == z) {
                found = table[at];
                break;
            }
        }
        if (found < 0) {
            found = std::int32_t(keys.size() / 3);
            keys.insert(keys.end(), {x, y, z});
            out.positions.insert(out.positions.end(), {p[0], p[1], p[2]});
            table[at] = found;
            if (keys.size() / 3 * 2 > table.size()) {
                std::vector<std::int32_t> grown(table.size() * 2, -1);
                mask = grown.size() - 1;
                for (std::size_t q = 0; q < keys.size() / 3; ++q) {
                    std::size_t slot = point_hash(keys[q * 3], keys[q * 3 + 1], keys[q * 3 + 2]) & mask;
                    while (grown[slot] >= 0) slot = (slot + 1) & mask;
                    grown[slot] = std::int32_t(q);
                }
                table.swap(grown);
            }
        }
        out.indices[i] = std::uint32_t(found);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: weld_floor SOUP_FILE TOLERANCE [ROUNDS]\n");
        return 2;
    }
    Soup soup;
    if (!read_soup(argv[1], soup)) {
        std::fprintf(stderr, "weld_floor: cannot read %s\n", argv[1]);
        return 1;
    }
    const double tolerance = std::atof(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 1;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        const Welded welded = weld(soup, tolerance);
        const double cpu = 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::printf("weld_floor %.3f %.3f %zu %zu\n", took.count(), cpu, welded.positions.size() / 3,
                    welded.indices.size() / 3);
    }
    return 0;
}
