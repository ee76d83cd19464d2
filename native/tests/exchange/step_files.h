// STEP files for the import tests, written by the program's own exporter: one or more cylinders of
// radius 5 and height 10 (785.398 mm³ each), side by side.
#pragma once

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "bridge/exchange.h"

namespace xfiles {

inline constexpr double kCylinderVolume = std::numbers::pi * 25 * 10;

inline void write_cylinders(const std::string& path, int count) {
    std::vector<occt::Shape> shapes;
    for (int i = 0; i < count; ++i) {
        auto c = occt::cylinder({20.0 * i, 0, 0}, {0, 0, 1}, 5, 10);
        ASSERT_TRUE(c) << c.error();
        shapes.push_back(std::move(*c));
    }
    auto done = occt::export_cad(shapes, {}, {}, "Cylinders", false, path);
    ASSERT_TRUE(done) << done.error();
}

inline double volume_of(const occt::Shape& shape) {
    auto m = shape.mass_props();
    return m ? m->volume : -1;
}

}  // namespace xfiles
