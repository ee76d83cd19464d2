// The range check of the exports' colours and its text.
#include "lib/export_colours.h"

#include <charconv>
#include <cmath>

namespace lib {

namespace {

// The component as its shortest decimal text: 1.5, -0.1, inf, NaN.
std::string component_text(double value) {
    if (std::isnan(value)) return "NaN";
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace

std::optional<std::string> colour_refusal(std::span<const occt::Colour> colours, std::string_view owner) {
    for (std::size_t body = 0; body < colours.size(); ++body) {
        if (!colours[body]) continue;
        for (const double component : *colours[body]) {
            // written so that a component that is not a number fails it too
            if (component >= 0 && component <= 1) continue;
            std::string text = "the colour of body " + std::to_string(body + 1);
            if (!owner.empty()) text += " of " + std::string(owner);
            return text + " has a component " + component_text(component) + " outside 0..1";
        }
    }
    return std::nullopt;
}

}  // namespace lib
