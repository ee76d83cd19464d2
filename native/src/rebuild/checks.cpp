// Document values checked before the kernel sees them (see checks.h).
#include "rebuild/checks.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "rebuild/messages.h"
#include "rebuild/vec.h"

namespace rebuild {

// Without a format, std::to_chars writes the shortest text that reads back exactly; "?" appears
// only when that text does not fit the buffer.
std::string shortest(double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Each "{}" takes the next argument in order. Once the arguments run out, any further "{}" is
// copied as it stands, and surplus arguments are dropped: fill("{} is {}", {"depth"}) gives "depth
// is {}".
std::string fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A match needs a word start (no letter, digit or underscore just before it), a run of letters and
// digits, then "_" and an uppercase letter. The run must begin in uppercase or be exactly "gp".
// "gp_Pnt" and "BRep_Tool" match; "my_Name" does not, and neither does "aX_Y", because X does not
// start a word.
bool names_kernel(std::string_view text) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && (word(text[i - 1]) || text[i - 1] == '_')) continue;  // not the start of a word
        std::size_t j = i;
        while (j < text.size() && word(text[j])) ++j;
        const std::string_view head = text.substr(i, j - i);
        // "Name_Name" (the library's classes) or "gp_Name" (its geometry package)
        if (j + 1 < text.size() && text[j] == '_' && upper(text[j + 1]) && !head.empty() &&
            (upper(head[0]) || head == "gp"))
            return true;
    }
    return false;
}

namespace {

// A limit as the messages write it: plain digits, no exponent.
std::string plain(double value) {
    // Fixed notation of an extreme finite double can run to hundreds of digits; if the text still
    // does not fit, shortest's form is used instead.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : shortest(value);
}

}  // namespace

// NaN and infinities are rejected first, so the range test sees only finite values. The bound is
// on magnitude, so −1e6 passes.
Outcome check_length(std::string_view name, double value) {
    if (!std::isfinite(value)) return failure(fill(msg::kNotFinite, {name}));
    if (std::abs(value) > kMaxLength) return failure(fill(msg::kOutOfRange, {name, plain(kMaxLength) + " mm"}));
    return {};
}

Outcome check_point(std::string_view name, const model::Vec3& p) {
    for (double v : p) {
        if (auto ok = check_length(name, v); !ok) return ok;
    }
    return {};
}

Outcome check_points(std::string_view name, std::span<const model::Vec3> points) {
    for (const auto& p : points) {
        if (auto ok = check_point(name, p); !ok) return ok;
    }
    return {};
}

// The zero test applies to the vector's length: (1e-13,0,0) fails, while (1e-6,0,0) passes.
Outcome check_direction(std::string_view name, const model::Vec3& v) {
    if (auto ok = check_point(name, v); !ok) return ok;
    if (std::hypot(v[0], v[1], v[2]) < 1e-12) return failure(fill(msg::kZeroLength, {name}));
    return {};
}

// Zero and negatives fail, but any tiny positive such as 1e-300 passes, unlike in check_size.
Outcome check_positive(std::string_view name, double value) {
    if (auto ok = check_length(name, value); !ok) return ok;
    if (value <= 0) return failure(fill(msg::kNotPositive, {name}));
    return {};
}

// There is no lower bound and no whole-number test, so −5 and 2.5 both pass. The limit is printed
// without a unit.
Outcome check_count(std::string_view name, double value, double most) {
    if (!std::isfinite(value)) return failure(fill(msg::kNotFinite, {name}));
    if (value > most) return failure(fill(msg::kOutOfRange, {name, plain(most)}));
    return {};
}

// The minimum applies to magnitude, so −0.5 passes while 5e-7 and zero fail.
Outcome check_size(std::string_view name, double value) {
    if (auto ok = check_length(name, value); !ok) return ok;
    if (std::abs(value) < kLeastLength) return failure(fill(msg::kTooSmall, {name, plain(kLeastLength)}));
    return {};
}

// Unlike check_size, this bound is signed: with a positive least, every negative value fails.
Outcome check_at_least(std::string_view name, double value, double least, std::string_view unit) {
    if (auto ok = check_length(name, value); !ok) return ok;
    if (!(value >= least)) return failure(fill(msg::kBelowLeast, {name, shortest(least) + std::string(unit)}));
    return {};
}

// kMaxLength is not applied here. Both ends are inclusive: with 0..1, the value 1 passes and
// 1.0000001 fails.
Outcome check_between(std::string_view name, double value, double least, double most) {
    if (!std::isfinite(value)) return failure(fill(msg::kNotFinite, {name}));
    if (!(value >= least && value <= most))
        return failure(fill(msg::kOutsideRange, {name, shortest(least), shortest(most)}));
    return {};
}

// Both signs are allowed up to kMaxAngle: −360 passes and 360.5 fails.
Outcome check_angle(std::string_view name, double degrees) {
    if (!std::isfinite(degrees)) return failure(fill(msg::kNotFinite, {name}));
    if (std::abs(degrees) > kMaxAngle) return failure(fill(msg::kOutOfRange, {name, plain(kMaxAngle) + "°"}));
    return {};
}

namespace {

// An absent point passes. Every coordinate is reported as "sketch geometry", so the text does not
// say which curve failed.
Outcome check_xy(const std::optional<model::Vec2>& p) {
    if (!p) return {};
    for (double v : *p) {
        if (auto ok = check_length("sketch geometry", v); !ok) return ok;
    }
    return {};
}

Outcome check_xy_list(const std::optional<std::vector<model::Vec2>>& list) {
    if (!list) return {};
    for (const auto& p : *list) {
        if (auto ok = check_xy(p); !ok) return ok;
    }
    return {};
}

Outcome check_value(const std::optional<double>& v) { return v ? check_length("sketch geometry", *v) : Outcome{}; }

// Serves any type with optional points a, b, c, optional values r, r2, rot and optional lists pts
// and poles, so geometry items and loop segments share it. The first failure in that order is the
// answer.
template <class Curve>
Outcome check_curve(const Curve& c) {
    for (const auto* p : {&c.a, &c.b, &c.c}) {
        if (auto ok = check_xy(*p); !ok) return ok;
    }
    for (const auto* v : {&c.r, &c.r2, &c.rot}) {
        if (auto ok = check_value(*v); !ok) return ok;
    }
    if (auto ok = check_xy_list(c.pts); !ok) return ok;
    return check_xy_list(c.poles);
}

}  // namespace

// Checks the plane first, then the attachment, then every geometry item, then every loop segment
// together with its m point.
Outcome check_sketch(const model::kinds::Sketch& sketch) {
    if (auto ok = check_point("sketch plane origin", sketch.plane.origin); !ok) return ok;
    if (auto ok = check_direction("sketch plane x direction", sketch.plane.xDir); !ok) return ok;
    if (auto ok = check_direction("sketch plane normal", sketch.plane.normal); !ok) return ok;
    // Both directions have already passed check_direction, so normalized never sees a zero vector
    // here.
    const occt::Vec3 x = normalized(to_occt(sketch.plane.xDir));
    const occt::Vec3 n = normalized(to_occt(sketch.plane.normal));
    // The cross of two unit vectors has the length of the sine of their angle; below 1e-9, the x
    // direction lies along the normal.
    if (length(cross(n, x)) < 1e-9) return failure(msg::kPlaneDegenerate);
    if (sketch.attach) {
        if (auto ok = check_point("attach point", sketch.attach->point); !ok) return ok;
        if (auto ok = check_direction("attach normal", sketch.attach->normal); !ok) return ok;
    }
    for (const auto& g : sketch.geom) {
        if (auto ok = check_curve(g); !ok) return ok;
    }
    for (const auto& region : sketch.regions) {
        for (const auto& loop : region.loops) {
            for (const auto& s : loop) {
                if (auto ok = check_curve(s); !ok) return ok;
                if (auto ok = check_xy(s.m); !ok) return ok;
            }
        }
    }
    return {};
}

}  // namespace rebuild
