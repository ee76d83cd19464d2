// Test cages built like the workbench's primitives.
#include "cages.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>

namespace ft {

StoredCage box(std::array<int, 3> n, std::array<double, 3> size) {
    StoredCage cage;
    std::map<std::array<int, 3>, std::size_t> index;
    // Lattice points are shared through the map, so a corner or edge point used by several faces
    // gets one vertex index; indices follow first use. Each coordinate maps q/n to [-size/2,
    // size/2]: with n 2 and size 40, q 0, 1 and 2 give -20, 0 and 20.
    const auto vertex = [&](std::array<int, 3> q) {
        const auto [it, fresh] = index.emplace(q, cage.verts.size());
        if (fresh) {
            form::P3 p;
            for (int k = 0; k < 3; ++k) p[k] = (static_cast<double>(q[k]) / n[k] - 0.5) * size[k];
            cage.verts.push_back(p);
        }
        return it->second;
    };
    // Each axis a gives two sides, with n[u]·n[v] quads on each; u and v are the next two axes in
    // cyclic order.
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (int high = 0; high < 2; ++high) {
            for (int i = 0; i < n[u]; ++i) {
                for (int j = 0; j < n[v]; ++j) {
                    const auto q = [&](int di, int dj) {
                        std::array<int, 3> c{};
                        c[a] = high ? n[a] : 0;
                        c[u] = i + di;
                        c[v] = j + dj;
                        return vertex(c);
                    };
                    std::vector<std::size_t> f = {q(0, 0), q(1, 0), q(1, 1), q(0, 1)};
                    // The quad runs counter-clockwise in (u, v), which faces +a; reversing it on
                    // the low side makes that side face -a.
                    if (!high) f = {f[3], f[2], f[1], f[0]};
                    cage.faces.push_back(f);
                }
            }
        }
    }
    return cage;
}

StoredCage plane(int nx, int ny, double length, double width) {
    StoredCage cage;
    // Vertices go row by row, nx + 1 to a row, so (i, j) sits at index j·(nx + 1) + i.
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            cage.verts.push_back(
                {(static_cast<double>(i) / nx - 0.5) * length, (static_cast<double>(j) / ny - 0.5) * width, 0});
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const std::size_t v = static_cast<std::size_t>(j * (nx + 1) + i), w = static_cast<std::size_t>(nx);
            // With nx 3, the first quad is 0, 1, 5, 4, counter-clockwise seen from +Z.
            cage.faces.push_back({v, v + 1, v + w + 2, v + w + 1});
        }
    }
    return cage;
}

StoredCage torus(int a, int b, double ring_diameter, double tube_diameter) {
    StoredCage cage;
    const double R = ring_diameter / 2, r = tube_diameter / 2;
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < b; ++j) {
            // s goes around the ring and t around the tube; vertex (i, j) sits at index i·b + j.
            const double s = 2 * std::numbers::pi * i / a, t = 2 * std::numbers::pi * j / b;
            cage.verts.push_back(
                {(R + r * std::cos(t)) * std::cos(s), (R + r * std::cos(t)) * std::sin(s), r * std::sin(t)});
        }
    }
    // The wrap makes i = a and j = b fall back to index 0, so the last quads close the ring and
    // the tube without doubled vertices.
    const auto at = [&](int i, int j) { return static_cast<std::size_t>(((i + a) % a) * b + (j + b) % b); };
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) cage.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return cage;
}

void crease_all(StoredCage& cage) {
    std::set<form::EdgeKey> seen;
    for (const auto& f : cage.faces) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            const auto key = form::edge_key(f[i], f[(i + 1) % f.size()]);
            // The set keeps one crease for each distinct edge_key, stored as that key's two
            // members.
            if (seen.insert(key).second) cage.creases.push_back({key.first, key.second});
        }
    }
}

}  // namespace ft
